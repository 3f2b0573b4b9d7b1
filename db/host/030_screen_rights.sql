-- Rights of the user on the current screen, kept by the host in the session package
-- state: 1 forbids, anything else (or nothing) allows.
CREATE OR REPLACE FUNCTION korva.pkg_korva_set_direitos(p_no_insert numeric, p_no_update numeric, p_no_delete numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT set_config('korva.no_insert', coalesce(p_no_insert::text, ''), false),
         set_config('korva.no_update', coalesce(p_no_update::text, ''), false),
         set_config('korva.no_delete', coalesce(p_no_delete::text, ''), false);
$$;
CREATE OR REPLACE FUNCTION korva.pkg_korva_get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('korva.no_insert', true), '')::numeric $$;
CREATE OR REPLACE FUNCTION korva.pkg_korva_get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('korva.no_update', true), '')::numeric $$;
CREATE OR REPLACE FUNCTION korva.pkg_korva_get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('korva.no_delete', true), '')::numeric $$;
