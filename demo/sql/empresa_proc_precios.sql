-- Company database of the ERP: procedures of prices, discount policies,
-- commissions, customer prices and branch catalogs.

set term ^;

-- Price in another currency, through the latest exchange rate on or before
-- the date (pesos per unit; the local currency is 1).
create or alter procedure CONVIERTE_PRECIO_UNIT (
  V_PRECIO numeric(18,6),
  V_MONEDA_ORIGEN integer,
  V_MONEDA_DESTINO integer,
  V_FECHA date)
returns (PRECIO numeric(18,6))
as
  declare variable cambio_origen double precision = 1;
  declare variable cambio_destino double precision = 1;
begin
  if (V_MONEDA_ORIGEN is not distinct from V_MONEDA_DESTINO) then
  begin
    PRECIO = V_PRECIO;
    exit;
  end
  select first 1 tipo_cambio from historia_cambiaria
  where moneda_id = :V_MONEDA_ORIGEN and fecha <= :V_FECHA
  order by fecha desc
  into :cambio_origen;
  select first 1 tipo_cambio from historia_cambiaria
  where moneda_id = :V_MONEDA_DESTINO and fecha <= :V_FECHA
  order by fecha desc
  into :cambio_destino;
  PRECIO = V_PRECIO * cambio_origen / cambio_destino;
end^

-- Price of an article in a price list and currency; 0 when the list has none.
create or alter procedure GET_PRECIO_EMPRESA (
  V_ARTICULO_ID integer,
  V_PRECIO_EMPRESA_ID integer,
  V_MONEDA_ID integer = 1,
  V_FECHA date = null)
returns (PRECIO numeric(18,6))
as
  declare variable precio_origen numeric(18,6);
  declare variable moneda_origen integer;
begin
  PRECIO = 0;
  select first 1 p.precio, p.moneda_id
  from precios_articulos p
  where p.articulo_id = :V_ARTICULO_ID and p.precio_empresa_id = :V_PRECIO_EMPRESA_ID
  order by case when p.moneda_id = :V_MONEDA_ID then 0 else 1 end, p.moneda_id
  into :precio_origen, :moneda_origen;
  if (row_count > 0) then
    execute procedure CONVIERTE_PRECIO_UNIT(:precio_origen, :moneda_origen, coalesce(:V_MONEDA_ID, 1),
                                            coalesce(:V_FECHA, current_date))
      returning_values :PRECIO;
end^

create or alter procedure GET_PRECIO_ART (
  V_ARTICULO_ID integer,
  V_PRECIO_EMPRESA_ID integer,
  V_MONEDA_ID integer,
  V_FECHA date,
  V_SUCURSAL_ID integer = null)
returns (PRECIO_UNITARIO numeric(18,6), NOMBRE_PRECIO varchar(30))
as
begin
  select nombre from precios_empresa where precio_empresa_id = :V_PRECIO_EMPRESA_ID into :NOMBRE_PRECIO;
  execute procedure GET_PRECIO_EMPRESA(:V_ARTICULO_ID, :V_PRECIO_EMPRESA_ID, :V_MONEDA_ID, :V_FECHA)
    returning_values :PRECIO_UNITARIO;
  suspend;
end^

-- The discount policies in force for a customer, article, moment, quantity
-- and branch; policies for one branch only apply when that branch is given.
create or alter procedure GET_POLS_DSCTO_ART (
  V_CLIENTE_ID integer,
  V_ARTICULO_ID integer,
  V_FECHA date,
  V_HORA time,
  V_UNIDADES numeric(18,5),
  V_SUCURSAL_ID integer = null)
returns (
  PRECIO_EMPRESA_ID integer,
  DESCUENTO numeric(9,6),
  ES_EXCLUSIVO char(1),
  TIPO_DSCTO char(1),
  DSCTO_VOL_APL boolean)
as
  declare variable linea integer;
begin
  select linea_articulo_id from articulos where articulo_id = :V_ARTICULO_ID into :linea;
  for select p.precio_empresa_id, p.pctje_dscto, p.es_exclusivo, p.tipo_dscto, p.dscto_vol_apl
      from politicas_dscto_art p
      where p.habilitada = 'S'
        and (p.cliente_id is null or p.cliente_id = :V_CLIENTE_ID)
        and (p.articulo_id = :V_ARTICULO_ID
             or (p.articulo_id is null and (p.linea_articulo_id is null or p.linea_articulo_id = :linea)))
        and (p.sucursal_id is null or p.sucursal_id = :V_SUCURSAL_ID)
        and (p.fecha_ini is null or p.fecha_ini <= :V_FECHA)
        and (p.fecha_fin is null or p.fecha_fin >= :V_FECHA)
        and coalesce(:V_UNIDADES, 0) >= coalesce(p.unidades_minimas, 0)
      order by p.es_exclusivo desc, p.politica_dscto_art_id
      into :PRECIO_EMPRESA_ID, :DESCUENTO, :ES_EXCLUSIVO, :TIPO_DSCTO, :DSCTO_VOL_APL
  do
    suspend;
end^

-- The highest discount an article may get: the most specific policy in force
-- (article, then line, then all; a branch's own before the general one); 100
-- when none limits it.
create or alter procedure GET_DSCTO_MAX_ART (
  V_ARTICULO_ID integer,
  V_FECHA date,
  V_SUCURSAL_ID integer = null)
returns (DSCTO_MAXIMO numeric(9,6), NOMBRE_POLITICA varchar(50))
as
  declare variable linea integer;
begin
  DSCTO_MAXIMO = 100;
  select linea_articulo_id from articulos where articulo_id = :V_ARTICULO_ID into :linea;
  select first 1 m.dscto_maximo, m.nombre
  from politicas_dscto_max m
  where m.habilitada = 'S'
    and (m.articulo_id = :V_ARTICULO_ID
         or (m.articulo_id is null and (m.linea_articulo_id is null or m.linea_articulo_id = :linea)))
    and (m.sucursal_id is null or m.sucursal_id = :V_SUCURSAL_ID)
    and (m.fecha_ini is null or m.fecha_ini <= :V_FECHA)
    and (m.fecha_fin is null or m.fecha_fin >= :V_FECHA)
  order by case when m.articulo_id is not null then 0 when m.linea_articulo_id is not null then 1 else 2 end,
           case when m.sucursal_id is not null then 0 else 1 end,
           m.dscto_maximo
  into :DSCTO_MAXIMO, :NOMBRE_POLITICA;
end^

-- The ERP's own discount: the largest exclusive policy, else the non-exclusive
-- ones compounded; never above the article's maximum.
create or alter procedure GET_DSCTO_ART (
  V_CLIENTE_ID integer,
  V_ARTICULO_ID integer,
  V_FECHA date,
  V_HORA time,
  V_UNIDADES numeric(18,5),
  V_SUCURSAL_ID integer = null)
returns (DESCUENTO numeric(9,6))
as
  declare variable d numeric(9,6);
  declare variable exclusivo char(1);
  declare variable max_exclusivo numeric(9,6) = 0;
  declare variable factor double precision = 1;
  declare variable maximo numeric(9,6);
  declare variable politica varchar(50);
begin
  for select DESCUENTO, ES_EXCLUSIVO
      from GET_POLS_DSCTO_ART(:V_CLIENTE_ID, :V_ARTICULO_ID, :V_FECHA, :V_HORA, :V_UNIDADES, :V_SUCURSAL_ID)
      into :d, :exclusivo
  do
  begin
    if (exclusivo = 'S') then
    begin
      if (d > max_exclusivo) then
        max_exclusivo = d;
    end
    else if (d > 0) then
      factor = factor * (1 - d / 100.0);
  end
  DESCUENTO = case when max_exclusivo > 0 then max_exclusivo else (1 - factor) * 100 end;
  execute procedure GET_DSCTO_MAX_ART(:V_ARTICULO_ID, :V_FECHA, :V_SUCURSAL_ID) returning_values :maximo, :politica;
  if (DESCUENTO > maximo) then
    DESCUENTO = maximo;
end^

-- Commission of a salesperson on an article: the article's row of the
-- salesperson's policy, else its line's, else the policy's percentage.
create or alter procedure GET_COMIS_VEN_ART (V_VENDEDOR_ID integer, V_ARTICULO_ID integer)
returns (PCTJE_COMIS numeric(9,6))
as
  declare variable politica integer;
  declare variable linea integer;
begin
  PCTJE_COMIS = 0;
  select politica_comis_ven_id from vendedores where vendedor_id = :V_VENDEDOR_ID into :politica;
  if (politica is null) then
    exit;
  select pctje_comis from politicas_comisiones_vendedores where politica_comis_ven_id = :politica
    into :PCTJE_COMIS;
  select linea_articulo_id from articulos where articulo_id = :V_ARTICULO_ID into :linea;
  select first 1 d.pctje_comis
  from politicas_comis_ven_det d
  where d.politica_comis_ven_id = :politica
    and (d.articulo_id = :V_ARTICULO_ID or (d.articulo_id is null and d.linea_articulo_id = :linea))
  order by case when d.articulo_id is not null then 0 else 1 end
  into :PCTJE_COMIS;
end^

-- Commission of a salesperson on a customer's sales.
create or alter procedure get_comis_ven_cli (V_VENDEDOR_ID integer, V_CLIENTE_ID integer)
returns (PCTJE_COMIS numeric(9,6))
as
  declare variable politica integer;
begin
  PCTJE_COMIS = 0;
  select politica_comis_ven_id from vendedores where vendedor_id = :V_VENDEDOR_ID into :politica;
  if (politica is null) then
    exit;
  select pctje_comis from politicas_comisiones_vendedores where politica_comis_ven_id = :politica
    into :PCTJE_COMIS;
  select first 1 d.pctje_comis
  from politicas_comis_ven_det d
  where d.politica_comis_ven_id = :politica and d.cliente_id = :V_CLIENTE_ID
  into :PCTJE_COMIS;
end^

-- The price an article has for a customer: a special price of the customer,
-- of its type or of its zone, else the price list assigned to the customer
-- (or its type or zone), else the company's default list.
create or alter procedure GET_PRECIO_ARTCLI_MON (
  V_CLIENTE_ID integer,
  V_ARTICULO_ID integer,
  V_FECHA date,
  V_MONEDA_ID integer = 1)
returns (PRECIO numeric(18,6), PRECIO_EMPRESA_ID integer)
as
  declare variable tipo integer;
  declare variable zona integer;
  declare variable especial numeric(18,6);
  declare variable moneda integer;
begin
  select tipo_cliente_id, zona_cliente_id from clientes where cliente_id = :V_CLIENTE_ID into :tipo, :zona;
  select first 1 precio, moneda_id from (
      select 1 orden, precio, moneda_id, fecha_ini, fecha_fin from PRECIOS_CLI_CLI
      where cliente_id = :V_CLIENTE_ID and articulo_id = :V_ARTICULO_ID
      union all
      select 2, precio, moneda_id, fecha_ini, fecha_fin from PRECIOS_CLI_TIPO
      where tipo_cliente_id = :tipo and articulo_id = :V_ARTICULO_ID
      union all
      select 3, precio, moneda_id, fecha_ini, fecha_fin from PRECIOS_CLI_ZONA
      where zona_cliente_id = :zona and articulo_id = :V_ARTICULO_ID)
  where (fecha_ini is null or fecha_ini <= :V_FECHA) and (fecha_fin is null or fecha_fin >= :V_FECHA)
  order by orden
  into :especial, :moneda;
  if (row_count > 0) then
  begin
    execute procedure CONVIERTE_PRECIO_UNIT(:especial, :moneda, coalesce(:V_MONEDA_ID, 1), :V_FECHA)
      returning_values :PRECIO;
    exit;
  end
  select first 1 precio_empresa_id
  from POLITICAS_PRECIOS_CLIENTES
  where cliente_id = :V_CLIENTE_ID or tipo_cliente_id = :tipo or zona_cliente_id = :zona
  order by case when cliente_id is not null then 0 when tipo_cliente_id is not null then 1 else 2 end
  into :PRECIO_EMPRESA_ID;
  if (PRECIO_EMPRESA_ID is null) then
    select first 1 precio_empresa_id from precios_empresa
    order by case when es_predet = 'S' then 0 else 1 end, posicion
    into :PRECIO_EMPRESA_ID;
  execute procedure GET_PRECIO_EMPRESA(:V_ARTICULO_ID, :PRECIO_EMPRESA_ID, :V_MONEDA_ID, :V_FECHA)
    returning_values :PRECIO;
end^

create or alter procedure GET_MANEJA_SUCURSALES
returns (MANEJA char(1))
as
begin
  MANEJA = case when (select count(*) from sucursales) > 1 then 'S' else 'N' end;
end^

-- The elements of a catalog that a branch uses, each once.
create or alter procedure GET_ELEMS_CAT_SUCURSAL_NO_DUP (
  V_SUCURSAL_ID integer,
  V_NOM_TABLA varchar(31),
  V_USO_ELEMENTO char(1) = null)
returns (ELEMENTO_ID integer)
as
begin
  for select distinct d.elemento_id
      from SUCURSALES_CATALOGOS c
        join SUCURSALES_CATALOGOS_DET d on d.sucursal_catalogo_id = c.sucursal_catalogo_id
      where c.sucursal_id = :V_SUCURSAL_ID and upper(c.nom_tabla) = upper(:V_NOM_TABLA)
        and (:V_USO_ELEMENTO is null or d.uso_elemento = :V_USO_ELEMENTO)
      into :ELEMENTO_ID
  do
    suspend;
end^

set term ;^
