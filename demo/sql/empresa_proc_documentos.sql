-- Company database of the ERP: procedures of stock, document totals and
-- open charges.

set term ^;

-- Stock of an article in a warehouse (every warehouse when it is null) at
-- the end of a day, and its cost at the average cost of the entries.
create or alter procedure CALC_EXIS_ARTALM (
  V_ARTICULO_ID integer,
  V_ALMACEN_ID integer,
  V_FECHA date)
returns (EXISTENCIA numeric(18,5), COSTO_TOTAL numeric(15,2))
as
  declare variable entradas numeric(18,5);
  declare variable costo_entradas numeric(18,2);
begin
  select coalesce(sum(case when m.tipo_movto = 'E' then m.unidades else -m.unidades end), 0),
         coalesce(sum(case when m.tipo_movto = 'E' then m.unidades else 0 end), 0),
         coalesce(sum(case when m.tipo_movto = 'E' then m.costo_total else 0 end), 0)
  from doctos_in_det m
  where m.articulo_id = :V_ARTICULO_ID
    and (:V_ALMACEN_ID is null or m.almacen_id = :V_ALMACEN_ID)
    and m.fecha <= :V_FECHA
    and m.cancelado = 'N' and m.aplicado = 'S'
  into :EXISTENCIA, :entradas, :costo_entradas;
  COSTO_TOTAL = case when entradas > 0
                     then cast(EXISTENCIA as double precision) * costo_entradas / entradas
                     else 0 end;
end^

-- Recomputes the amounts of a point-of-sale document from its lines (kit
-- components carry no amount): each line's net amount without tax, and the
-- document's net amount and taxes. With prices that include tax ('S') the
-- net amount is taken out of the amount with tax, so that the total the
-- customer saw stays the same. With V_SOLO_CALCULAR 'S' nothing is written.
-- The process number identifies the caller's work and is not needed here.
create or alter procedure CALC_TOTALES_DOCTO_PV (
  V_DOCTO_PV_ID integer,
  V_SOLO_CALCULAR char(1),
  V_PRECIOS_CON_IMPTO char(1),
  V_PROCESO integer)
returns (IMPORTE_NETO numeric(15,2), TOTAL_IMPUESTOS numeric(15,2), TOTAL numeric(15,2))
as
  declare variable det_id integer;
  declare variable unidades numeric(18,5);
  declare variable precio numeric(18,6);
  declare variable precio_impto numeric(18,6);
  declare variable dscto numeric(9,6);
  declare variable tasa numeric(9,6);
  declare variable bruto numeric(15,2);
  declare variable neto numeric(15,2);
  declare variable impuesto numeric(15,2);
begin
  IMPORTE_NETO = 0;
  TOTAL_IMPUESTOS = 0;
  for select d.docto_pv_det_id, d.unidades, d.precio_unitario, d.precio_unitario_impto, d.pctje_dscto,
             (select coalesce(sum(i.pctje_impuesto), 0)
              from impuestos_articulos ia
                join impuestos i on i.impuesto_id = ia.impuesto_id
                join tipos_impuestos t on t.tipo_impto_id = i.tipo_impto_id
              where ia.articulo_id = d.articulo_id and t.id_interno in ('V', 'P'))
      from doctos_pv_det d
      where d.docto_pv_id = :V_DOCTO_PV_ID and d.rol <> 'C'
      into :det_id, :unidades, :precio, :precio_impto, :dscto, :tasa
  do
  begin
    if (V_PRECIOS_CON_IMPTO = 'S') then
    begin
      bruto = cast(unidades * precio_impto as numeric(18,4)) * (100 - dscto) / 100;
      neto = cast(bruto as double precision) / (1 + tasa / 100);
      impuesto = bruto - neto;
    end
    else
    begin
      neto = cast(unidades * precio as numeric(18,4)) * (100 - dscto) / 100;
      impuesto = neto * tasa / 100;
    end
    if (V_SOLO_CALCULAR is distinct from 'S') then
      update doctos_pv_det set precio_total_neto = :neto where docto_pv_det_id = :det_id;
    IMPORTE_NETO = IMPORTE_NETO + neto;
    TOTAL_IMPUESTOS = TOTAL_IMPUESTOS + impuesto;
  end
  TOTAL = IMPORTE_NETO + TOTAL_IMPUESTOS;
  if (V_SOLO_CALCULAR is distinct from 'S') then
    update doctos_pv
    set importe_neto = :IMPORTE_NETO, total_impuestos = :TOTAL_IMPUESTOS
    where docto_pv_id = :V_DOCTO_PV_ID;
  suspend;
end^

-- Open charges of a customer up to a cut-off date. DIAS_VENCIDO counts from
-- the due date to V_FECHA_DIAS (negative while not yet due). With
-- V_SOLO_VENCIDOS 'S' only overdue charges; with V_INCLUIR_SALDADOS 'S' also
-- those already paid.
create or alter procedure cargos_cliente (
  V_CLIENTE_ID integer,
  V_FECHA_CORTE date,
  V_FECHA_DIAS date,
  V_SOLO_VENCIDOS char(1),
  V_INCLUIR_SALDADOS char(1))
returns (
  DOCTO_CC_ID integer,
  FOLIO char(9),
  FECHA date,
  FECHA_VENCIMIENTO date,
  DIAS_VENCIDO integer,
  IMPORTE numeric(15,2),
  SALDO numeric(15,2),
  CONCEPTO varchar(50))
as
  declare variable abonos numeric(15,2);
begin
  for select c.docto_cc_id, c.folio, c.fecha, i.fecha_vencimiento, i.importe + i.impuesto, k.nombre
      from doctos_cc c
        join importes_doctos_cc i on i.docto_cc_id = c.docto_cc_id and i.docto_cc_acr_id = c.docto_cc_id
                                 and i.tipo_impte = 'C' and i.cancelado = 'N'
        join conceptos_cc k on k.concepto_cc_id = c.concepto_cc_id
      where c.cliente_id = :V_CLIENTE_ID and c.naturaleza_concepto = 'C' and c.cancelado = 'N'
        and c.fecha <= :V_FECHA_CORTE
      order by i.fecha_vencimiento, c.folio
      into :DOCTO_CC_ID, :FOLIO, :FECHA, :FECHA_VENCIMIENTO, :IMPORTE, :CONCEPTO
  do
  begin
    select coalesce(sum(r.importe + r.impuesto), 0)
    from importes_doctos_cc r
    where r.docto_cc_acr_id = :DOCTO_CC_ID and r.tipo_impte = 'R' and r.cancelado = 'N'
      and r.fecha <= :V_FECHA_CORTE
    into :abonos;
    SALDO = IMPORTE - abonos;
    DIAS_VENCIDO = V_FECHA_DIAS - coalesce(FECHA_VENCIMIENTO, FECHA);
    if ((SALDO > 0 or V_INCLUIR_SALDADOS = 'S') and (V_SOLO_VENCIDOS is distinct from 'S' or DIAS_VENCIDO > 0)) then
      suspend;
  end
end^

set term ;^
