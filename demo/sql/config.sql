-- Configuration database of the ERP (System/Config.fdb): users, companies,
-- the settings tree and the report templates.

create role USUARIO_MICROSIP;

create sequence ID_CATALOGOS;
create sequence ID_RB;

create table usuarios (
  usuario_id integer not null primary key,
  nombre varchar(31) not null,
  nombre_completo varchar(100),
  tipo char(1) default 'U' not null,
  acceso_empresas char(1) default 'T' not null,
  fecha_hora_creacion timestamp default current_timestamp
);
create unique index usuarios_nombre on usuarios (nombre);

create table empresas (
  empresa_id integer not null primary key,
  nombre_corto varchar(30) not null,
  nombre varchar(100)
);
create unique index empresas_nombre_corto on empresas (nombre_corto);

create table empresas_usuarios (
  empresa_id integer not null references empresas (empresa_id) on delete cascade,
  usuario_id integer not null references usuarios (usuario_id) on delete cascade,
  primary key (empresa_id, usuario_id)
);

create table registry (
  elemento_id integer not null primary key,
  nombre varchar(60) not null,
  tipo char(1) not null,
  padre_id integer default 0 not null,
  valor varchar(255)
);
create unique index registry_padre_nombre on registry (padre_id, nombre);

create table rb_folder (
  folder_id integer not null primary key,
  name varchar(60) not null,
  parent_id integer default 0 not null
);

create table rb_item (
  item_id integer not null primary key,
  folder_id integer not null references rb_folder (folder_id),
  item_type integer default 1,
  name varchar(60) not null,
  modified timestamp default current_timestamp,
  template blob sub_type 0
);
create index rb_item_folder on rb_item (folder_id);

set term ^;

create trigger registry_bi for registry before insert as
begin
  if (new.elemento_id is null or new.elemento_id <= 0) then
    new.elemento_id = gen_id(ID_CATALOGOS, 1);
end^

create trigger rb_folder_bi for rb_folder before insert as
begin
  if (new.folder_id is null or new.folder_id <= 0) then
    new.folder_id = gen_id(ID_RB, 1);
end^

create trigger rb_item_bi for rb_item before insert as
begin
  if (new.item_id is null or new.item_id <= 0) then
    new.item_id = gen_id(ID_RB, 1);
end^

set term ;^

grant select on usuarios to USUARIO_MICROSIP;
grant select on empresas to USUARIO_MICROSIP;
grant select on empresas_usuarios to USUARIO_MICROSIP;
grant all on registry to USUARIO_MICROSIP;
grant all on rb_folder to USUARIO_MICROSIP;
grant all on rb_item to USUARIO_MICROSIP;
grant usage on sequence ID_CATALOGOS to USUARIO_MICROSIP;
grant usage on sequence ID_RB to USUARIO_MICROSIP;
