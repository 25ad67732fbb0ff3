-- Tables of the branch-synchronisation companion: the branches it keeps in
-- step, their zones and the stock each branch last reported.

create table ZRT_ZONAS (
  zona_id integer not null primary key,
  nombre varchar(50) not null
);

create table ZRT_SYNC_SUCURSALES (
  sucursal_id integer not null primary key,
  nombre varchar(50) not null,
  zona_id integer references ZRT_ZONAS (zona_id)
);

create table ZRT_EXISTENCIAS (
  articulo_id integer not null,
  sucursal_id integer not null references ZRT_SYNC_SUCURSALES (sucursal_id),
  existencia numeric(18, 5) default 0 not null,
  primary key (articulo_id, sucursal_id)
);
