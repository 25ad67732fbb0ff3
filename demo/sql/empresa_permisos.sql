-- Company database of the ERP: the role may use every table, procedure and
-- sequence of the ERP.

set term ^;

execute block as
  declare variable nombre varchar(63);
begin
  for select trim(rdb$relation_name) from rdb$relations
      where coalesce(rdb$system_flag, 0) = 0
      into :nombre
  do
    execute statement 'grant all on ' || nombre || ' to USUARIO_MICROSIP';
  for select trim(rdb$procedure_name) from rdb$procedures
      where coalesce(rdb$system_flag, 0) = 0
      into :nombre
  do
    execute statement 'grant execute on procedure ' || nombre || ' to USUARIO_MICROSIP';
  for select trim(rdb$generator_name) from rdb$generators
      where coalesce(rdb$system_flag, 0) = 0
      into :nombre
  do
    execute statement 'grant usage on sequence ' || nombre || ' to USUARIO_MICROSIP';
end^

set term ;^
