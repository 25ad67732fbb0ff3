/* Indexes for the lists: customers changed since a date, quotes by date,
   lines of an order's shadow row; a saved order or quote by the token of
   its capture (a save whose answer was lost is looked up by it). */
CREATE INDEX CLIENTES_IDX1_ZRT ON CLIENTES (FECHA_HORA_ULT_MODIF);
CREATE INDEX ZRT_OV_COTIZA_IDX1 ON ZRT_OV_COTIZA (FECHA);
CREATE INDEX ZRT_DOCTOS_PV_DET_IDX1 ON ZRT_DOCTOS_PV_DET (ZRT_DOCTO_PV_ID);
CREATE INDEX ZRT_DOCTOS_PV_IDX1 ON ZRT_DOCTOS_PV (TOKEN_CAPTURA);
CREATE INDEX ZRT_OV_COTIZA_IDX2 ON ZRT_OV_COTIZA (TOKEN_CAPTURA);
