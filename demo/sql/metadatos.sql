-- Metadata database of the ERP (System/Metadatos.fdb): installed systems and
-- their versions, and the tax authority's catalogue of tax regimes.

create role USUARIO_MICROSIP;

create table sistemas (
  sistema_id integer not null primary key,
  clave varchar(5) not null,
  nombre varchar(50) not null
);

create table versiones_sis (
  version_sis_id integer not null primary key,
  sistema_id integer not null references sistemas (sistema_id),
  version_sis varchar(10) not null,
  fecha_hora_instalacion timestamp default current_timestamp
);

create table Sat_Regimen_Fiscal (
  Clave varchar(10) not null primary key,
  Nombre varchar(200) not null,
  Fisica varchar(2) not null,
  Moral varchar(2) not null
);

-- The tables must exist before rows go in.
commit;

insert into sistemas (sistema_id, clave, nombre) values (1, 'AD', 'Microsip - Administración');
insert into sistemas (sistema_id, clave, nombre) values (2, 'PV', 'Microsip - Punto de venta');
insert into versiones_sis (version_sis_id, sistema_id, version_sis) values (1, 1, '7200301');
insert into versiones_sis (version_sis_id, sistema_id, version_sis) values (2, 1, '7210315');
-- Another system of the ERP with a newer numbering; the version check ignores it.
insert into versiones_sis (version_sis_id, sistema_id, version_sis) values (3, 2, '8000102');

insert into Sat_Regimen_Fiscal values ('601', 'General de Ley Personas Morales', 'No', 'Sí');
insert into Sat_Regimen_Fiscal values ('603', 'Personas Morales con Fines no Lucrativos', 'No', 'Sí');
insert into Sat_Regimen_Fiscal values ('605', 'Sueldos y Salarios e Ingresos Asimilados a Salarios', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('606', 'Arrendamiento', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('607', 'Régimen de Enajenación o Adquisición de Bienes', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('608', 'Demás ingresos', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('610', 'Residentes en el Extranjero sin Establecimiento Permanente en México', 'Sí', 'Sí');
insert into Sat_Regimen_Fiscal values ('611', 'Ingresos por Dividendos (socios y accionistas)', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('612', 'Personas Físicas con Actividades Empresariales y Profesionales', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('614', 'Ingresos por intereses', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('616', 'Sin obligaciones fiscales', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('620', 'Sociedades Cooperativas de Producción que optan por diferir sus ingresos', 'No', 'Sí');
insert into Sat_Regimen_Fiscal values ('621', 'Incorporación Fiscal', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('622', 'Actividades Agrícolas, Ganaderas, Silvícolas y Pesqueras', 'No', 'Sí');
insert into Sat_Regimen_Fiscal values ('623', 'Opcional para Grupos de Sociedades', 'No', 'Sí');
insert into Sat_Regimen_Fiscal values ('624', 'Coordinados', 'No', 'Sí');
insert into Sat_Regimen_Fiscal values ('625', 'Régimen de las Actividades Empresariales con ingresos a través de Plataformas Tecnológicas', 'Sí', 'No');
insert into Sat_Regimen_Fiscal values ('626', 'Régimen Simplificado de Confianza', 'Sí', 'Sí');

grant select on sistemas to USUARIO_MICROSIP;
grant select on versiones_sis to USUARIO_MICROSIP;
grant select on Sat_Regimen_Fiscal to USUARIO_MICROSIP;
