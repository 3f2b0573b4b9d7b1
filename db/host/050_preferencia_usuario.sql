-- Per-user screen preferences (ticked check boxes of a group), one row per user and screen.
SET client_min_messages = warning;

CREATE SEQUENCE IF NOT EXISTS korva.sq_preferencia_usuario;

CREATE TABLE IF NOT EXISTS korva.preferencia_usuario (
  id_preferencia_usuario numeric PRIMARY KEY,
  username varchar(128) NOT NULL,
  form varchar(200) NOT NULL,
  preferencia bytea
);
CREATE UNIQUE INDEX IF NOT EXISTS preferencia_usuario_uk ON korva.preferencia_usuario (username, form);

GRANT SELECT, INSERT, UPDATE, DELETE ON korva.preferencia_usuario TO korva_user;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE korva.sq_preferencia_usuario TO korva_user;
