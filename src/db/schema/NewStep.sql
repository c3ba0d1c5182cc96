-- Reserved for the next change of the schema; nothing to do in this version.
/*
CREATE TABLE ORDER_STATUS (
  DOCNOM INTEGER,
  STATUS INTEGER,
  S_TIME TIMESTAMP
);
COMMIT;
*/
