-- Accounting inconsistencies of the online accounting posting. Like the IN-list, the rows
-- belong to the database session: the posting records them in a session buffer, the error
-- handler moves them into the session's list (grava_inconsistencia), shows and then clears it.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_fis.inconsistencia_contabilizacao_sessao (
  sessao         text NOT NULL DEFAULT korva.sessao_id(),
  pendente       numeric NOT NULL DEFAULT 0,
  codigo_empresa numeric,
  data           timestamp(0),
  chave          numeric,
  especie        varchar(20),
  documento      varchar(60),
  descricao_erro varchar(4000),
  criado         timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
CREATE INDEX IF NOT EXISTS inconsistencia_contab_sessao_ix
  ON korva_fis.inconsistencia_contabilizacao_sessao (sessao, pendente);

-- The session's recorded inconsistencies.
CREATE OR REPLACE VIEW korva_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM korva_fis.inconsistencia_contabilizacao_sessao
   WHERE sessao = korva.sessao_id() AND pendente = 0;
GRANT SELECT, INSERT, UPDATE, DELETE ON korva_fis.inconsistencia_contabilizacao TO korva_user;

-- The posting's buffer of the session (inconsistencies found but not yet recorded).
CREATE OR REPLACE VIEW korva_fis.inconsistencia_contabil_pendente WITH (security_barrier) AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro, pendente
    FROM korva_fis.inconsistencia_contabilizacao_sessao
   WHERE sessao = korva.sessao_id() AND pendente = 1
  WITH CHECK OPTION;
ALTER VIEW korva_fis.inconsistencia_contabil_pendente ALTER COLUMN pendente SET DEFAULT 1;
GRANT SELECT, INSERT, UPDATE, DELETE ON korva_fis.inconsistencia_contabil_pendente TO korva_user;

CREATE OR REPLACE FUNCTION korva_fis.pkg_inconsistencia_contabil_grava_inconsistencia() RETURNS void
LANGUAGE sql SECURITY DEFINER AS $$
  UPDATE korva_fis.inconsistencia_contabilizacao_sessao
     SET pendente = 0
   WHERE sessao = korva.sessao_id() AND pendente = 1;
$$;

CREATE OR REPLACE FUNCTION korva_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
LANGUAGE sql SECURITY DEFINER AS $$
  DELETE FROM korva_fis.inconsistencia_contabilizacao_sessao WHERE sessao = korva.sessao_id();
$$;

-- The session table is reached only through the views and the package.
REVOKE ALL ON korva_fis.inconsistencia_contabilizacao_sessao FROM korva_user;
