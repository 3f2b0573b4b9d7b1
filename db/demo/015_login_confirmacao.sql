-- The demo's confirming login: SUPERVISOR (employee 2, who may release orders without the
-- taxpayer-registry check and add clients with overdue titles) gets a database login, so
-- that the confirmation dialogs can be used in the demo. Its password is a demo setting
-- (korva.demo_password, given by scripts/demo); without the setting the login is created
-- without a password and cannot log in. Password boxes keep what is typed in lower case:
-- the password must be lower case too.
SET client_min_messages = warning;
DO $$
DECLARE
  v_senha text := nullif(current_setting('korva.demo_password', true), '');
BEGIN
  IF v_senha IS NOT NULL AND v_senha <> lower(v_senha) THEN
    RAISE EXCEPTION 'the demo password must be lower case (password boxes keep what is typed in lower case)';
  END IF;
  -- Roles belong to the whole cluster: databases loading the demo at once take turns.
  LOCK TABLE pg_catalog.pg_authid IN SHARE ROW EXCLUSIVE MODE;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'supervisor') THEN
    CREATE ROLE supervisor LOGIN NOINHERIT;
  END IF;
  IF v_senha IS NOT NULL THEN
    EXECUTE format('ALTER ROLE supervisor PASSWORD %L', v_senha);
  END IF;
  GRANT korva_login TO supervisor;
END $$;
