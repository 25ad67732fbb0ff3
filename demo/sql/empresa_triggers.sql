-- Company database of the ERP: ids for rows inserted without one (-1 or
-- null) and the modification stamp of customers.

set term ^;

create trigger claves_clientes_bi for claves_clientes before insert as
begin
  if (new.clave_cliente_id is null or new.clave_cliente_id <= 0) then
    new.clave_cliente_id = gen_id(ID_CATALOGOS, 1);
end^

create trigger dirs_clientes_bi for dirs_clientes before insert as
begin
  if (new.dir_cli_id is null or new.dir_cli_id <= 0) then
    new.dir_cli_id = gen_id(ID_CATALOGOS, 1);
end^

create trigger rfcs_lco_bi for RFCS_LCO before insert as
begin
  if (new.rfc_lco_id is null or new.rfc_lco_id <= 0) then
    new.rfc_lco_id = gen_id(ID_CATALOGOS, 1);
end^

create trigger clientes_bi for clientes before insert as
begin
  if (new.cliente_id is null or new.cliente_id <= 0) then
    new.cliente_id = gen_id(ID_CATALOGOS, 1);
  if (new.fecha_hora_creacion is null) then
    new.fecha_hora_creacion = current_timestamp;
  if (new.fecha_hora_ult_modif is null) then
    new.fecha_hora_ult_modif = new.fecha_hora_creacion;
end^

-- A change made without a new stamp still counts as a change.
create trigger clientes_bu for clientes before update as
begin
  if (new.fecha_hora_ult_modif is not distinct from old.fecha_hora_ult_modif) then
    new.fecha_hora_ult_modif = current_timestamp;
end^

create trigger doctos_pv_det_bi for doctos_pv_det before insert as
begin
  if (new.docto_pv_det_id is null or new.docto_pv_det_id <= 0) then
    new.docto_pv_det_id = gen_id(ID_DOCTOS, 1);
end^

create trigger registry_bi for registry before insert as
begin
  if (new.elemento_id is null or new.elemento_id <= 0) then
    new.elemento_id = gen_id(ID_CATALOGOS, 1);
end^

set term ;^
