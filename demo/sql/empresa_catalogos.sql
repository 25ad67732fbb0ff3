-- Company database of the ERP: domains, sequences, the SQL role and the
-- catalogs (articles, keys, kits, lines, taxes, prices, customers, payment
-- conditions, salespeople, cash registers, warehouses, branches).

create domain ENTERO_ID as integer;
create domain ENTERO as integer default 0;
create domain SI_NO_N as char(1) default 'N' check (value in ('S', 'N'));
create domain SI_NO_S as char(1) default 'S' check (value in ('S', 'N'));
create domain NUMERICO_AMPLIO as numeric(18,5);
create domain FECHA as date;
create domain HORA as time;
create domain FECHA_HORA as timestamp;
create domain MEMO as blob sub_type text segment size 80;
create domain NOMBRE as varchar(100);
create domain NOMBRE_CORTO as varchar(50);
create domain CLAVE as varchar(20);
create domain USUARIO as varchar(31);
create domain UNIDADES as numeric(18,5) default 0;
create domain PRECIO as numeric(18,6) default 0;
create domain IMPORTE as numeric(15,2) default 0;
create domain PCTJE as numeric(9,6) default 0;

create role USUARIO_MICROSIP;

create sequence ID_CATALOGOS;
create sequence ID_DOCTOS;

create table monedas (
  moneda_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  simbolo varchar(5),
  clave_fiscal varchar(3),
  es_moneda_local SI_NO_N
);

create table historia_cambiaria (
  historia_cambiaria_id ENTERO_ID not null primary key,
  moneda_id ENTERO_ID not null references monedas (moneda_id),
  fecha FECHA not null,
  tipo_cambio numeric(18,6) not null
);

create table paises (
  pais_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  es_predet SI_NO_N
);

create table estados (
  estado_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  pais_id ENTERO_ID not null references paises (pais_id),
  es_predet SI_NO_N
);

create table ciudades (
  ciudad_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  estado_id ENTERO_ID not null references estados (estado_id),
  es_predet SI_NO_N
);

create table sucursales (
  sucursal_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  es_matriz SI_NO_N,
  ciudad_id ENTERO_ID
);

create table almacenes (
  almacen_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  nombre_abrev varchar(10),
  sucursal_id ENTERO_ID references sucursales (sucursal_id),
  es_predet SI_NO_N
);

create table grupos_lineas (
  grupo_linea_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null
);

create table lineas_articulos (
  linea_articulo_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  grupo_linea_id ENTERO_ID references grupos_lineas (grupo_linea_id)
);

create table articulos (
  articulo_id ENTERO_ID not null primary key,
  nombre NOMBRE not null,
  estatus char(1) default 'A' not null,
  es_almacenable SI_NO_S,
  es_juego SI_NO_N,
  linea_articulo_id ENTERO_ID references lineas_articulos (linea_articulo_id),
  unidad_venta varchar(20) default 'PIEZA',
  unidad_compra varchar(20) default 'PIEZA',
  contenido_unidad_compra UNIDADES,
  peso_unitario UNIDADES,
  notas MEMO,
  usuario_creador USUARIO,
  fecha_hora_creacion FECHA_HORA,
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);
create index articulos_nombre on articulos (nombre);

create table roles_claves_articulos (
  rol_clave_art_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  es_ppal SI_NO_N,
  es_clave_empaque boolean default false
);

create table claves_articulos (
  clave_articulo_id ENTERO_ID not null primary key,
  clave_articulo CLAVE not null,
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  rol_clave_art_id ENTERO_ID not null references roles_claves_articulos (rol_clave_art_id),
  contenido_empaque UNIDADES
);
create index claves_articulos_clave on claves_articulos (clave_articulo);

create table juegos_det (
  juego_det_id ENTERO_ID not null primary key,
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  clave_articulo_id ENTERO_ID references claves_articulos (clave_articulo_id),
  componente_id ENTERO_ID not null references articulos (articulo_id),
  unidades UNIDADES,
  es_reemplazable SI_NO_N,
  permitir_modif_unid SI_NO_N
);

create table niveles_articulos (
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  almacen_id ENTERO_ID not null references almacenes (almacen_id),
  localizacion varchar(15),
  inventario_minimo UNIDADES,
  punto_reorden UNIDADES,
  inventario_maximo UNIDADES,
  primary key (articulo_id, almacen_id)
);

create table clasificadores_cat (
  clasif_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  nom_tabla varchar(31) default 'ARTICULOS' not null
);

create table clasificadores_cat_valores (
  valor_clasif_id ENTERO_ID not null primary key,
  clasif_id ENTERO_ID not null references clasificadores_cat (clasif_id),
  valor NOMBRE_CORTO not null
);

create table elementos_cat_clasif (
  elem_cat_clasif_id ENTERO_ID not null primary key,
  valor_clasif_id ENTERO_ID not null references clasificadores_cat_valores (valor_clasif_id),
  elemento_id ENTERO_ID not null
);
create index elementos_cat_clasif_elem on elementos_cat_clasif (elemento_id);

create table tipos_impuestos (
  tipo_impto_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  id_interno char(1) not null
);

create table impuestos (
  impuesto_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  tipo_impto_id ENTERO_ID not null references tipos_impuestos (tipo_impto_id),
  pctje_impuesto PCTJE,
  es_predet SI_NO_N
);

create table impuestos_articulos (
  impuesto_art_id ENTERO_ID not null primary key,
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  impuesto_id ENTERO_ID not null references impuestos (impuesto_id)
);

create table precios_empresa (
  precio_empresa_id ENTERO_ID not null primary key,
  nombre varchar(30) not null,
  posicion ENTERO,
  id_interno char(1),
  moneda_id ENTERO_ID default 1,
  es_predet SI_NO_N
);

create table precios_articulos (
  precio_articulo_id ENTERO_ID not null primary key,
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  precio_empresa_id ENTERO_ID not null references precios_empresa (precio_empresa_id),
  moneda_id ENTERO_ID default 1 not null,
  precio PRECIO,
  margen PCTJE
);
create unique index precios_articulos_art_lista on precios_articulos (articulo_id, precio_empresa_id, moneda_id);

create table tipos_clientes (
  tipo_cliente_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null
);

create table zonas_clientes (
  zona_cliente_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null
);

create table condiciones_pago (
  cond_pago_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  es_predet SI_NO_N,
  pctje_dscto_ppag PCTJE
);

create table plazos_cond_pag (
  plazo_cond_pag_id ENTERO_ID not null primary key,
  cond_pago_id ENTERO_ID not null references condiciones_pago (cond_pago_id) on delete cascade,
  dias_plazo ENTERO not null,
  pctje_venta PCTJE
);

create table politicas_comisiones_vendedores (
  politica_comis_ven_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  -- 'A' per article (line or article rows of the detail), 'C' per customer,
  -- 'G' one percentage for every sale.
  tipo_calculo char(1) not null,
  pctje_comis PCTJE
);

create table politicas_comis_ven_det (
  politica_comis_ven_det_id ENTERO_ID not null primary key,
  politica_comis_ven_id ENTERO_ID not null references politicas_comisiones_vendedores (politica_comis_ven_id) on delete cascade,
  articulo_id ENTERO_ID,
  linea_articulo_id ENTERO_ID,
  cliente_id ENTERO_ID,
  pctje_comis PCTJE
);

create table vendedores (
  vendedor_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  estatus char(1) default 'A',
  politica_comis_ven_id ENTERO_ID references politicas_comisiones_vendedores (politica_comis_ven_id),
  es_predet SI_NO_N
);

-- Keys of secondary catalogs (salespeople and the like).
create table claves_cat_sec (
  clave_cat_sec_id ENTERO_ID not null primary key,
  nombre_tabla varchar(31) not null,
  elem_id ENTERO_ID not null,
  clave CLAVE not null
);
create index claves_cat_sec_clave on claves_cat_sec (nombre_tabla, clave);

create table clientes (
  cliente_id ENTERO_ID not null primary key,
  nombre NOMBRE not null,
  contacto1 NOMBRE_CORTO,
  contacto2 NOMBRE_CORTO,
  -- 'A' active, 'B' inactive (baja), 'C' suspended for credit, 'V' suspended for sales
  estatus char(1) default 'A' not null,
  causa_susp varchar(100),
  limite_credito IMPORTE,
  moneda_id ENTERO_ID default 1 not null references monedas (moneda_id),
  cond_pago_id ENTERO_ID references condiciones_pago (cond_pago_id),
  tipo_cliente_id ENTERO_ID references tipos_clientes (tipo_cliente_id),
  zona_cliente_id ENTERO_ID references zonas_clientes (zona_cliente_id),
  cobrar_impuestos SI_NO_S,
  vendedor_id ENTERO_ID references vendedores (vendedor_id),
  notas MEMO,
  usuario_creador USUARIO,
  fecha_hora_creacion FECHA_HORA,
  usuario_aut_creacion USUARIO,
  usuario_ult_modif USUARIO,
  fecha_hora_ult_modif FECHA_HORA
);
create index clientes_nombre on clientes (nombre);

create table roles_claves_clientes (
  rol_clave_cli_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  es_ppal SI_NO_N
);

create table claves_clientes (
  clave_cliente_id ENTERO_ID not null primary key,
  clave_cliente CLAVE not null,
  cliente_id ENTERO_ID not null references clientes (cliente_id) on delete cascade,
  rol_clave_cli_id ENTERO_ID not null references roles_claves_clientes (rol_clave_cli_id)
);
create unique index claves_clientes_clave on claves_clientes (clave_cliente);

create table dirs_clientes (
  dir_cli_id ENTERO_ID not null primary key,
  cliente_id ENTERO_ID not null references clientes (cliente_id) on delete cascade,
  nombre_consig NOMBRE_CORTO not null,
  calle varchar(430),
  nombre_calle NOMBRE_CORTO,
  num_exterior varchar(10),
  num_interior varchar(10),
  colonia NOMBRE_CORTO,
  poblacion NOMBRE_CORTO,
  referencia NOMBRE_CORTO,
  ciudad_id ENTERO_ID references ciudades (ciudad_id),
  estado_id ENTERO_ID references estados (estado_id),
  pais_id ENTERO_ID references paises (pais_id),
  codigo_postal varchar(10),
  telefono1 varchar(35),
  telefono2 varchar(35),
  fax varchar(35),
  email varchar(200),
  rfc_curp varchar(18),
  contacto NOMBRE_CORTO,
  es_dir_ppal SI_NO_N,
  usar_para_envios SI_NO_N,
  usar_para_facturar SI_NO_N,
  Tipo_Persona char(1),
  Clave_Regimen_Fiscal varchar(10)
);

create table RFCS_LCO (
  RFC_LCO_ID ENTERO_ID not null primary key,
  RFC varchar(18) not null,
  NOMBRE_FISCAL varchar(250),
  DOMICILIO_FISCAL varchar(10),
  ESTATUS_VERIFICACION char(1)
);
create index rfcs_lco_rfc on RFCS_LCO (RFC);

-- Customer special prices and the price list assigned to customers.
create table PRECIOS_CLI_CLI (
  precio_cli_cli_id ENTERO_ID not null primary key,
  cliente_id ENTERO_ID not null references clientes (cliente_id) on delete cascade,
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  moneda_id ENTERO_ID default 1 not null,
  precio PRECIO,
  fecha_ini FECHA,
  fecha_fin FECHA
);
create index precios_cli_cli_cli_art on PRECIOS_CLI_CLI (cliente_id, articulo_id);

create table PRECIOS_CLI_TIPO (
  precio_cli_tipo_id ENTERO_ID not null primary key,
  tipo_cliente_id ENTERO_ID not null references tipos_clientes (tipo_cliente_id),
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  moneda_id ENTERO_ID default 1 not null,
  precio PRECIO,
  fecha_ini FECHA,
  fecha_fin FECHA
);

create table PRECIOS_CLI_ZONA (
  precio_cli_zona_id ENTERO_ID not null primary key,
  zona_cliente_id ENTERO_ID not null references zonas_clientes (zona_cliente_id),
  articulo_id ENTERO_ID not null references articulos (articulo_id) on delete cascade,
  moneda_id ENTERO_ID default 1 not null,
  precio PRECIO,
  fecha_ini FECHA,
  fecha_fin FECHA
);

create table POLITICAS_PRECIOS_CLIENTES (
  politica_precio_cli_id ENTERO_ID not null primary key,
  cliente_id ENTERO_ID,
  tipo_cliente_id ENTERO_ID,
  zona_cliente_id ENTERO_ID,
  precio_empresa_id ENTERO_ID not null references precios_empresa (precio_empresa_id)
);

-- Discount policies: who (customer or everyone), what (article, line or
-- everything), where (branch or all), when (dates), from how many units, the
-- price list they switch to (or none), percentage and kind.
create table politicas_dscto_art (
  politica_dscto_art_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  cliente_id ENTERO_ID,
  articulo_id ENTERO_ID,
  linea_articulo_id ENTERO_ID,
  sucursal_id ENTERO_ID,
  precio_empresa_id ENTERO_ID references precios_empresa (precio_empresa_id),
  pctje_dscto PCTJE,
  es_exclusivo SI_NO_N,
  -- 'C' customer, 'V' volume, 'P' promotion
  tipo_dscto char(1) default 'C' not null,
  unidades_minimas UNIDADES,
  dscto_vol_apl boolean default false,
  fecha_ini FECHA,
  fecha_fin FECHA,
  habilitada SI_NO_S
);

-- Highest discount an article may get.
create table politicas_dscto_max (
  politica_dscto_max_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  articulo_id ENTERO_ID,
  linea_articulo_id ENTERO_ID,
  sucursal_id ENTERO_ID,
  dscto_maximo PCTJE,
  fecha_ini FECHA,
  fecha_fin FECHA,
  habilitada SI_NO_S
);

create table cajas (
  caja_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  almacen_id ENTERO_ID not null references almacenes (almacen_id),
  sucursal_id ENTERO_ID references sucursales (sucursal_id),
  es_predet SI_NO_N
);

create table cajeros (
  cajero_id ENTERO_ID not null primary key,
  nombre NOMBRE_CORTO not null,
  usuario USUARIO,
  -- 'T' may operate every cash register, 'L' only those of cajas_cajeros
  operar_cajas char(1) default 'T' not null
);

create table cajas_cajeros (
  caja_id ENTERO_ID not null references cajas (caja_id) on delete cascade,
  cajero_id ENTERO_ID not null references cajeros (cajero_id) on delete cascade,
  primary key (caja_id, cajero_id)
);

-- Which elements of a catalog each branch uses (price lists among others).
create table SUCURSALES_CATALOGOS (
  sucursal_catalogo_id ENTERO_ID not null primary key,
  sucursal_id ENTERO_ID not null references sucursales (sucursal_id),
  nom_tabla varchar(31) not null
);

create table SUCURSALES_CATALOGOS_DET (
  sucursal_catalogo_det_id ENTERO_ID not null primary key,
  sucursal_catalogo_id ENTERO_ID not null references SUCURSALES_CATALOGOS (sucursal_catalogo_id) on delete cascade,
  elemento_id ENTERO_ID not null,
  -- 'L' the element is the branch's own (the price list of the branch), 'U' usable
  uso_elemento char(1) default 'U' not null
);

create table proveedores (
  proveedor_id ENTERO_ID not null primary key,
  nombre NOMBRE not null,
  rfc varchar(18),
  estatus char(1) default 'A'
);

create table registry (
  elemento_id integer not null primary key,
  nombre varchar(60) not null,
  tipo char(1) not null,
  padre_id integer default 0 not null,
  valor varchar(255)
);
create unique index registry_padre_nombre on registry (padre_id, nombre);
