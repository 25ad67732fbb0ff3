-- The companion's data: one zone per branch, every branch of the ERP, and
-- each branch's stock as the sum of its warehouses' movements.

grant all on ZRT_ZONAS to USUARIO_MICROSIP;
grant all on ZRT_SYNC_SUCURSALES to USUARIO_MICROSIP;
grant all on ZRT_EXISTENCIAS to USUARIO_MICROSIP;

insert into ZRT_ZONAS values (1, 'Guadalajara centro');
insert into ZRT_ZONAS values (2, 'Guadalajara poniente');
insert into ZRT_ZONAS values (3, 'Guadalajara sur');

insert into ZRT_SYNC_SUCURSALES (sucursal_id, nombre, zona_id)
  select sucursal_id, nombre, sucursal_id from sucursales;

insert into ZRT_EXISTENCIAS (articulo_id, sucursal_id, existencia)
  select d.articulo_id, w.sucursal_id,
    sum(case when d.tipo_movto = 'E' then d.unidades else -d.unidades end)
  from doctos_in_det d
    join almacenes w on w.almacen_id = d.almacen_id
  where d.aplicado = 'S' and d.cancelado = 'N'
  group by d.articulo_id, w.sucursal_id;
