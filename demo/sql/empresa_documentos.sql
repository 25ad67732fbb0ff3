-- Company database of the ERP: point-of-sale documents and their offers,
-- sales, purchase, inventory and transfer documents, committed units and
-- the customers' receivables.

create table folios_cajas (
  caja_id ENTERO_ID not null references cajas (caja_id) on delete cascade,
  tipo_docto char(1) not null,
  serie varchar(3) not null,
  consecutivo ENTERO not null,
  primary key (caja_id, tipo_docto)
);

create table doctos_pv (
  docto_pv_id ENTERO_ID not null primary key,
  caja_id ENTERO_ID not null references cajas (caja_id),
  -- 'O' order, 'V' sale, 'F' invoice, 'D' return, 'R' delivery note, 'P' order of the ERP
  tipo_docto char(1) not null,
  folio char(9) not null,
  fecha FECHA not null,
  hora HORA,
  cajero_id ENTERO_ID references cajeros (cajero_id),
  clave_cliente CLAVE,
  cliente_id ENTERO_ID not null references clientes (cliente_id),
  almacen_id ENTERO_ID references almacenes (almacen_id),
  moneda_id ENTERO_ID default 1 not null,
  impuesto_incluido SI_NO_N,
  tipo_cambio numeric(18,6) default 1,
  tipo_dscto char(1) default 'P',
  dscto_pctje PCTJE,
  dscto_importe IMPORTE,
  -- 'P' pending, 'N' normal (served), 'C' cancelled
  estatus char(1) default 'N' not null,
  aplicado SI_NO_N,
  importe_neto IMPORTE,
  total_impuestos IMPORTE,
  importe_donativo IMPORTE,
  total_fpgc IMPORTE,
  ticket_emitido SI_NO_N,
  forma_global_emitida SI_NO_N,
  forma_emitida SI_NO_N,
  contabilizado SI_NO_N,
  sistema_origen varchar(2) default 'PV',
  cargar_sun SI_NO_N,
  persona NOMBRE_CORTO,
  descripcion varchar(200),
  unid_comprom SI_NO_N,
  es_cfd SI_NO_N,
  enviado SI_NO_N,
  vendedor_id ENTERO_ID references vendedores (vendedor_id),
  sucursal_id ENTERO_ID references sucursales (sucursal_id),
  usuario_creador USUARIO,
  fecha_hora_creacion FECHA_HORA,
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);
create index doctos_pv_tipo_folio on doctos_pv (tipo_docto, folio);
create index doctos_pv_fecha on doctos_pv (fecha);

create table doctos_pv_det (
  docto_pv_det_id ENTERO_ID not null primary key,
  docto_pv_id ENTERO_ID not null references doctos_pv (docto_pv_id) on delete cascade,
  clave_articulo CLAVE,
  articulo_id ENTERO_ID not null references articulos (articulo_id),
  unidades UNIDADES,
  unidades_dev UNIDADES,
  tipo_contab_unid char(1) default '0',
  precio_unitario PRECIO,
  precio_unitario_impto PRECIO,
  pctje_dscto PCTJE,
  precio_total_neto IMPORTE,
  precio_modificado char(1) default 'N',
  pctje_comis PCTJE,
  -- 'N' article, 'J' kit, 'C' component of a kit
  rol char(1) default 'N',
  es_tran_elect SI_NO_N,
  posicion ENTERO,
  notas MEMO,
  vendedor_id ENTERO_ID
);

-- Components of a kit line: the kit row and each of its component rows.
create table Sub_Movtos_pv (
  docto_pv_det_id ENTERO_ID not null references doctos_pv_det (docto_pv_det_id) on delete cascade,
  sub_movto_pv_id ENTERO_ID not null,
  primary key (docto_pv_det_id, sub_movto_pv_id)
);

-- The document a document came from: an order (source) and the sale made from it (destination).
create table doctos_pv_ligas (
  docto_pv_liga_id ENTERO_ID not null primary key,
  docto_pv_fte_id ENTERO_ID not null,
  docto_pv_dest_id ENTERO_ID not null
);
create index doctos_pv_ligas_fte on doctos_pv_ligas (docto_pv_fte_id);
create index doctos_pv_ligas_dest on doctos_pv_ligas (docto_pv_dest_id);

create table Ofertas_mm (
  oferta_mm_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  -- 1 buying the required articles gives the offer on the others,
  -- 2 the required articles themselves get it, 3 buy n units, the rest discounted
  tipo ENTERO not null,
  habilitada SI_NO_S,
  es_permanente SI_NO_N,
  fecha_ini_vigencia FECHA,
  fecha_fin_vigencia FECHA,
  aplicar_horario SI_NO_N,
  hora_ini HORA,
  hora_fin HORA,
  aplicar_dias_semana boolean default false,
  -- days of the week as digits, Sunday 1 ... Saturday 7 (for example '67')
  lista_dias_semana varchar(10),
  unidades_compra UNIDADES,
  unidades_max UNIDADES,
  pctje_dscto PCTJE,
  usuario_creador USUARIO,
  fecha_hora_creacion FECHA_HORA default current_timestamp
);

create table Ofertas_mm_det (
  oferta_mm_det_id ENTERO_ID not null primary key,
  oferta_mm_id ENTERO_ID not null references Ofertas_mm (oferta_mm_id) on delete cascade,
  -- an article, or a classification value (any value of the classifier when null)
  articulo_id ENTERO_ID references articulos (articulo_id),
  clasif_id ENTERO_ID references clasificadores_cat (clasif_id),
  valor_clasif_id ENTERO_ID references clasificadores_cat_valores (valor_clasif_id),
  es_requisito SI_NO_N,
  unidades_minimas UNIDADES,
  unidades_maximas UNIDADES,
  -- 'P' special price, 'D' discount
  tipo_dscto char(1) default 'D',
  precio_especial PRECIO,
  pctje_dscto PCTJE
);

create table DOCTOS_PV_NOMBRES_OFERTAS_MM (
  nombre_oferta_id ENTERO_ID not null primary key,
  nombre_oferta NOMBRE_CORTO not null
);

create table doctos_pv_ofertas_mm (
  docto_pv_oferta_mm_id ENTERO_ID not null primary key,
  docto_pv_id ENTERO_ID not null references doctos_pv (docto_pv_id) on delete cascade,
  nombre_oferta_id ENTERO_ID not null references DOCTOS_PV_NOMBRES_OFERTAS_MM (nombre_oferta_id)
);

create table DOCTOS_PV_OFERTAS_MM_DET (
  docto_pv_oferta_mm_det_id ENTERO_ID not null primary key,
  docto_pv_oferta_mm_id ENTERO_ID not null references doctos_pv_ofertas_mm (docto_pv_oferta_mm_id) on delete cascade,
  docto_pv_det_id ENTERO_ID not null,
  docto_pv_det_orig_id ENTERO_ID,
  tipo_dscto varchar(10),
  pctje_dscto PCTJE,
  precio_especial PRECIO,
  unidades UNIDADES,
  pctje_dscto_orig PCTJE,
  precio_unitario_orig PRECIO,
  precio_unitario_impto_orig PRECIO
);

-- Units promised to pending orders, per article and warehouse.
create table COMPROM_ARTICULOS (
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  almacen_id ENTERO_ID not null references almacenes (almacen_id),
  unidades_comprom UNIDADES,
  primary key (articulo_id, almacen_id)
);

-- Sales documents of the ERP's sales system.
create table doctos_ve (
  docto_ve_id ENTERO_ID not null primary key,
  tipo_docto char(1) not null,
  folio char(9) not null,
  fecha FECHA not null,
  cliente_id ENTERO_ID not null references clientes (cliente_id),
  almacen_id ENTERO_ID references almacenes (almacen_id),
  vendedor_id ENTERO_ID references vendedores (vendedor_id),
  cond_pago_id ENTERO_ID,
  estatus char(1) default 'N',
  importe_neto IMPORTE,
  total_impuestos IMPORTE,
  descripcion varchar(200),
  usuario_creador USUARIO,
  fecha_hora_creacion FECHA_HORA,
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);
create index doctos_ve_fecha on doctos_ve (fecha);
create index doctos_ve_folio on doctos_ve (folio);

create table doctos_ve_det (
  docto_ve_det_id ENTERO_ID not null primary key,
  docto_ve_id ENTERO_ID not null references doctos_ve (docto_ve_id) on delete cascade,
  clave_articulo CLAVE,
  articulo_id ENTERO_ID not null references articulos (articulo_id),
  unidades UNIDADES,
  precio_unitario PRECIO,
  pctje_dscto PCTJE,
  precio_total_neto IMPORTE,
  posicion ENTERO,
  -- 'N' article, 'J' kit, 'C' component of the kit above it
  rol char(1) default 'N'
);

create table doctos_cm (
  docto_cm_id ENTERO_ID not null primary key,
  -- 'O' purchase order, 'R' receipt, 'C' purchase, 'D' return
  tipo_docto char(1) not null,
  folio char(9) not null,
  fecha FECHA not null,
  proveedor_id ENTERO_ID not null references proveedores (proveedor_id),
  almacen_id ENTERO_ID not null references almacenes (almacen_id),
  estatus char(1) default 'N',
  importe_neto IMPORTE,
  total_impuestos IMPORTE,
  descripcion varchar(200),
  usuario_creador USUARIO,
  fecha_hora_creacion FECHA_HORA,
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);
create index doctos_cm_fecha on doctos_cm (fecha);
create index doctos_cm_folio on doctos_cm (folio);

create table doctos_cm_det (
  docto_cm_det_id ENTERO_ID not null primary key,
  docto_cm_id ENTERO_ID not null references doctos_cm (docto_cm_id) on delete cascade,
  clave_articulo CLAVE,
  articulo_id ENTERO_ID not null references articulos (articulo_id),
  umed varchar(20),
  unidades UNIDADES,
  precio_unitario PRECIO,
  posicion ENTERO
);

create table conceptos_in (
  concepto_in_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  -- 'E' entry, 'S' exit
  naturaleza char(1) not null
);

-- Inventory documents; their lines are the stock movements.
create table doctos_in (
  docto_in_id ENTERO_ID not null primary key,
  almacen_id ENTERO_ID not null references almacenes (almacen_id),
  concepto_in_id ENTERO_ID not null references conceptos_in (concepto_in_id),
  folio char(9) not null,
  fecha FECHA not null,
  naturaleza_concepto char(1) not null,
  descripcion varchar(200),
  cancelado SI_NO_N,
  aplicado SI_NO_S,
  usuario_creador USUARIO,
  fecha_hora_creacion FECHA_HORA,
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);
create index doctos_in_fecha on doctos_in (fecha);
create index doctos_in_folio on doctos_in (folio);

create table doctos_in_det (
  docto_in_det_id ENTERO_ID not null primary key,
  docto_in_id ENTERO_ID not null references doctos_in (docto_in_id) on delete cascade,
  almacen_id ENTERO_ID not null,
  concepto_in_id ENTERO_ID not null,
  clave_articulo CLAVE,
  articulo_id ENTERO_ID not null references articulos (articulo_id),
  -- 'E' entry, 'S' exit
  tipo_movto char(1) not null,
  unidades UNIDADES,
  costo_unitario PRECIO,
  costo_total IMPORTE,
  fecha FECHA not null,
  cancelado SI_NO_N,
  aplicado SI_NO_S
);
create index doctos_in_det_art_alm on doctos_in_det (articulo_id, almacen_id);

create table doctos_invfis (
  docto_invfis_id ENTERO_ID not null primary key,
  almacen_id ENTERO_ID not null references almacenes (almacen_id),
  folio char(9) not null,
  fecha FECHA not null,
  descripcion varchar(200),
  aplicado SI_NO_N,
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);

create table doctos_invfis_det (
  docto_invfis_det_id ENTERO_ID not null primary key,
  docto_invfis_id ENTERO_ID not null references doctos_invfis (docto_invfis_id) on delete cascade,
  clave_articulo CLAVE,
  articulo_id ENTERO_ID not null references articulos (articulo_id),
  unidades UNIDADES
);

create table TRASPASOS_IN (
  traspaso_in_id ENTERO_ID not null primary key,
  folio char(9) not null,
  fecha FECHA not null,
  sucursal_origen_id ENTERO_ID not null references sucursales (sucursal_id),
  sucursal_destino_id ENTERO_ID not null references sucursales (sucursal_id),
  estatus char(1) default 'N',
  descripcion varchar(200),
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);

create table TRASPASOS_IN_DET (
  traspaso_in_det_id ENTERO_ID not null primary key,
  traspaso_in_id ENTERO_ID not null references TRASPASOS_IN (traspaso_in_id) on delete cascade,
  clave_articulo CLAVE,
  articulo_id ENTERO_ID not null references articulos (articulo_id),
  unidades UNIDADES
);

create table SOLICITUDES_TRASPASO_IN (
  solicitud_traspaso_in_id ENTERO_ID not null primary key,
  folio char(9) not null,
  fecha FECHA not null,
  sucursal_origen_id ENTERO_ID not null references sucursales (sucursal_id),
  sucursal_destino_id ENTERO_ID not null references sucursales (sucursal_id),
  estatus char(1) default 'P',
  descripcion varchar(200),
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);

create table SOLICITUDES_TRASPASO_IN_DET (
  solicitud_traspaso_in_det_id ENTERO_ID not null primary key,
  solicitud_traspaso_in_id ENTERO_ID not null references SOLICITUDES_TRASPASO_IN (solicitud_traspaso_in_id) on delete cascade,
  clave_articulo CLAVE,
  articulo_id ENTERO_ID not null references articulos (articulo_id),
  unidades UNIDADES,
  unidades_surtidas UNIDADES
);

-- Receivables: charges (naturaleza 'C') and the credits applied to them ('R').
create table conceptos_cc (
  concepto_cc_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  naturaleza char(1) not null
);

create table doctos_cc (
  docto_cc_id ENTERO_ID not null primary key,
  concepto_cc_id ENTERO_ID not null references conceptos_cc (concepto_cc_id),
  folio char(9) not null,
  fecha FECHA not null,
  cliente_id ENTERO_ID not null references clientes (cliente_id),
  naturaleza_concepto char(1) not null,
  descripcion varchar(200),
  cancelado SI_NO_N,
  aplicado SI_NO_S
);
create index doctos_cc_cliente on doctos_cc (cliente_id);

create table importes_doctos_cc (
  impte_docto_cc_id ENTERO_ID not null primary key,
  docto_cc_id ENTERO_ID not null references doctos_cc (docto_cc_id) on delete cascade,
  -- the charge this amount belongs to (itself for a charge)
  docto_cc_acr_id ENTERO_ID not null references doctos_cc (docto_cc_id),
  fecha FECHA not null,
  fecha_vencimiento FECHA,
  -- 'C' charge, 'R' credit
  tipo_impte char(1) not null,
  importe IMPORTE,
  impuesto IMPORTE,
  cancelado SI_NO_N
);
create index importes_doctos_cc_acr on importes_doctos_cc (docto_cc_acr_id);

-- Stamped electronic documents of the ERP and those received.
create table USOS_FOLIOS_FISCALES (
  uso_folio_id ENTERO_ID not null primary key,
  docto_id ENTERO_ID not null,
  sistema_origen varchar(2),
  folio varchar(20),
  xml MEMO
);
create index usos_folios_fiscales_docto on USOS_FOLIOS_FISCALES (docto_id);

create table cfd_recibidos (
  cfd_recibido_id ENTERO_ID not null primary key,
  docto_id ENTERO_ID not null,
  uuid varchar(36),
  xml MEMO
);
create index cfd_recibidos_docto on cfd_recibidos (docto_id);
