-- Foundation of the host database stand-in: schemas, roles, the session clock,
-- the session package, the private IN-list and the session hand-over table.
SET client_min_messages = warning;

-- korva_user: the application role, which holds the rights on the tables. No login holds
-- it: a login of korva_login may have it enabled for its session by showing the role's
-- password (korva.habilita_papel below); SET ROLE without the password is refused.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_user') THEN
    CREATE ROLE korva_user NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_login') THEN
    CREATE ROLE korva_login NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_app') THEN
    CREATE ROLE korva_app LOGIN NOINHERIT;
  END IF;
END $$;
SELECT format('ALTER ROLE korva_app PASSWORD %L', :'app_password') \gexec
-- Logins that held the application role itself (earlier installations) become logins that
-- may ask for it.
DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT m.rolname FROM pg_auth_members a JOIN pg_roles m ON m.oid = a.member
            WHERE a.roleid = (SELECT oid FROM pg_roles WHERE rolname = 'korva_user') LOOP
    EXECUTE format('GRANT korva_login TO %I', r.rolname);
    EXECUTE format('REVOKE korva_user FROM %I', r.rolname);
  END LOOP;
END $$;
GRANT korva_login TO korva_app;

CREATE SCHEMA IF NOT EXISTS korva;
CREATE SCHEMA IF NOT EXISTS korva_ven;
CREATE SCHEMA IF NOT EXISTS korva_fin;
CREATE SCHEMA IF NOT EXISTS korva_mat;
CREATE SCHEMA IF NOT EXISTS korva_fis;
CREATE SCHEMA IF NOT EXISTS korva_pec;
CREATE SCHEMA IF NOT EXISTS korva_fro;
CREATE SCHEMA IF NOT EXISTS korva_rh;
CREATE SCHEMA IF NOT EXISTS korva_nfe;

DO $$
DECLARE s text;
BEGIN
  FOREACH s IN ARRAY ARRAY['korva','korva_ven','korva_fin','korva_mat','korva_fis','korva_pec','korva_fro','korva_rh','korva_nfe'] LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO korva_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO korva_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO korva_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT EXECUTE ON FUNCTIONS TO korva_user', s);
  END LOOP;
END $$;

-- The statement clock with second precision (Oracle's SYSDATE).
CREATE OR REPLACE FUNCTION korva.sysdate() RETURNS timestamp(0)
LANGUAGE sql VOLATILE AS $$ SELECT date_trunc('second', clock_timestamp())::timestamp(0) $$;

-- The database user name as the host shows it (upper case). The login of the
-- session, not the enabled role.
CREATE OR REPLACE FUNCTION korva.usuario() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT upper(session_user::text) $$;
CREATE OR REPLACE FUNCTION korva.uid() RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT oid::integer FROM pg_roles WHERE rolname = session_user $$;

-- Enabling the application role. The installation's role password is kept only as
-- a hash; a connection that cannot show it is refused the role.
CREATE TABLE IF NOT EXISTS korva.papel_aplicacao (
  papel text PRIMARY KEY,
  senha_hash bytea NOT NULL
);
REVOKE ALL ON korva.papel_aplicacao FROM PUBLIC, korva_user;
INSERT INTO korva.papel_aplicacao (papel, senha_hash)
VALUES ('KORVA_USER', sha256(convert_to(:'role_password', 'UTF8')))
ON CONFLICT (papel) DO UPDATE SET senha_hash = EXCLUDED.senha_hash;

CREATE OR REPLACE FUNCTION korva.confere_senha_papel(p_papel text, p_senha text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM korva.papel_aplicacao
                  WHERE papel = upper(p_papel)
                    AND senha_hash = sha256(convert_to(coalesce(p_senha, ''), 'UTF8'))) THEN
    RAISE EXCEPTION 'senha inválida ou ausente para a função %', upper(p_papel) USING ERRCODE = '28P01';
  END IF;
END $$;
-- Reachable before the role is set: the schema's tables stay closed to non-members.
GRANT USAGE ON SCHEMA korva TO PUBLIC;
GRANT EXECUTE ON FUNCTION korva.confere_senha_papel(text, text) TO PUBLIC;

-- Memberships granted for one enabling, taken back when its transaction ends (a deferred
-- trigger runs at commit; a rollback undoes the grant itself). No other session ever sees
-- them, and none outlives the transaction.
CREATE TABLE IF NOT EXISTS korva.papel_concedido (membro name NOT NULL);
REVOKE ALL ON korva.papel_concedido FROM PUBLIC, korva_user;
CREATE OR REPLACE FUNCTION korva.papel_retira() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM korva.papel_concedido WHERE membro = NEW.membro;
  IF EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles m ON m.oid = a.member
              WHERE a.roleid = (SELECT oid FROM pg_roles WHERE rolname = 'korva_user')
                AND m.rolname = NEW.membro) THEN
    EXECUTE format('REVOKE korva_user FROM %I', NEW.membro);
  END IF;
  RETURN NULL;
END $$;
REVOKE ALL ON FUNCTION korva.papel_retira() FROM PUBLIC;
DROP TRIGGER IF EXISTS papel_concedido_retira ON korva.papel_concedido;
CREATE CONSTRAINT TRIGGER papel_concedido_retira AFTER INSERT ON korva.papel_concedido
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION korva.papel_retira();

-- Checks the password and that the session's login may ask for the role, then makes the
-- login a member for the rest of the transaction.
CREATE OR REPLACE FUNCTION korva.concede_papel(p_papel text, p_senha text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF upper(p_papel) <> 'KORVA_USER' THEN
    RAISE EXCEPTION 'função % desconhecida', upper(p_papel) USING ERRCODE = '42704';
  END IF;
  PERFORM korva.confere_senha_papel(p_papel, p_senha);
  IF NOT pg_has_role(session_user, 'korva_login', 'MEMBER') THEN
    RAISE EXCEPTION 'o usuário % não pode usar a função %', session_user, upper(p_papel) USING ERRCODE = '42501';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles m ON m.oid = a.member
                  WHERE a.roleid = (SELECT oid FROM pg_roles WHERE rolname = 'korva_user')
                    AND m.rolname = session_user) THEN
    EXECUTE format('GRANT korva_user TO %I', session_user);
    INSERT INTO korva.papel_concedido (membro) VALUES (session_user);
  END IF;
END $$;

-- Enables the application role for the session: one call, which needs the role's password.
-- The role stays set after the transaction ends; the membership that allowed it does not.
CREATE OR REPLACE FUNCTION korva.habilita_papel(p_papel text, p_senha text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM korva.concede_papel(p_papel, p_senha);
  PERFORM set_config('role', 'korva_user', false);
END $$;
GRANT EXECUTE ON FUNCTION korva.concede_papel(text, text), korva.habilita_papel(text, text) TO PUBLIC;

-- Session package: current company and the rights of the current screen.
CREATE OR REPLACE FUNCTION korva.pkg_korva_set_empresa(p_empresa numeric) RETURNS void
LANGUAGE sql AS $$ SELECT set_config('korva.empresa', coalesce(p_empresa::text, ''), false); $$;
CREATE OR REPLACE FUNCTION korva.pkg_korva_get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('korva.empresa', true), '')::numeric $$;

-- Temporary IN-list: rows private to the database session, kept across commits.
-- Identity of the database session as the server knows it (backend and its start), so that
-- rows kept per session can be told apart and those of ended sessions removed. Nothing the
-- session can set takes part in it. Stable so that a view's condition is evaluated once per
-- statement and uses the index. (Definer's rights: the session's start time is hidden from a
-- role that is not its login.)
CREATE OR REPLACE FUNCTION korva.sessao_id() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT s.pid::text || '.' || extract(epoch FROM s.backend_start)::text
    FROM pg_stat_get_activity(pg_backend_pid()) s
$$;

-- Session hand-over: the host writes its parameters before it calls the library, in
-- the same database session; each session sees only its own rows.
CREATE TABLE IF NOT EXISTS korva.korva_session_dados (
  sessao  text NOT NULL DEFAULT korva.sessao_id(),
  name    varchar(100) NOT NULL,
  c_value varchar(4000),
  n_value numeric
);
CREATE INDEX IF NOT EXISTS korva_session_dados_ix ON korva.korva_session_dados (sessao, name);
REVOKE ALL ON korva.korva_session_dados FROM korva_user;
-- Security barrier: conditions a user adds are applied only to the session's own rows.
CREATE OR REPLACE VIEW korva.korva_session WITH (security_barrier) AS
  SELECT name, c_value, n_value FROM korva.korva_session_dados
   WHERE sessao = korva.sessao_id();
GRANT SELECT, INSERT, UPDATE, DELETE ON korva.korva_session TO korva_user;

CREATE TABLE IF NOT EXISTS korva.clausula_in_sessao (
  sessao   text NOT NULL DEFAULT korva.sessao_id(),
  chave    integer NOT NULL,
  numero   numeric,
  data     timestamp(0),
  caracter varchar(4000),
  criado   timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
CREATE INDEX IF NOT EXISTS clausula_in_sessao_ix ON korva.clausula_in_sessao (sessao, chave, numero);
-- The session is found once per statement (a sub-select), also where the planner reads the
-- table whole (a list key just filled with thousands of numbers makes its statistics say so).
CREATE OR REPLACE VIEW korva.clausula_in WITH (security_barrier) AS
  SELECT chave, numero, data, caracter FROM korva.clausula_in_sessao
   WHERE sessao = (SELECT korva.sessao_id());
GRANT SELECT, INSERT, UPDATE, DELETE ON korva.clausula_in TO korva_user;
-- Reached only through the view.
REVOKE ALL ON korva.clausula_in_sessao FROM korva_user;

-- Inserts many numbers under one list key of the session's IN-list in one call (each number
-- once), the session found once for all rather than once per row.
CREATE OR REPLACE FUNCTION korva.insere_clausula_in_numeros(p_chave integer, p_numeros numeric[]) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE v_sessao text := korva.sessao_id();
BEGIN
  INSERT INTO korva.clausula_in_sessao (sessao, chave, numero)
  SELECT DISTINCT v_sessao, p_chave, n FROM unnest(p_numeros) n;
END $$;

-- Removes the rows that ended sessions left in the per-session tables.
CREATE OR REPLACE FUNCTION korva.limpa_sessoes_encerradas() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['korva.clausula_in_sessao', 'korva.korva_session_dados',
                           'korva_fis.inconsistencia_contabilizacao_sessao'] LOOP
    IF to_regclass(t) IS NOT NULL THEN
      EXECUTE format('DELETE FROM %s d WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a '
                     'WHERE a.pid::text || ''.'' || extract(epoch FROM a.backend_start)::text = d.sessao)', t);
    END IF;
  END LOOP;
END $$;

-- National-language settings of the session.
CREATE OR REPLACE FUNCTION korva.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('datestyle', 'ISO, DMY', false);
  PERFORM set_config('lc_numeric', 'C', false);
  PERFORM korva.limpa_sessoes_encerradas();
END $$;

