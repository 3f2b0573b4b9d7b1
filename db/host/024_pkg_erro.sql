-- Error package: turns a raw database or program message into the text shown to the user.
SET client_min_messages = warning;

-- Known messages: a case-insensitive regular expression over the raw message (or the
-- SQLSTATE when the raw text carries one) and the user's text. "%1" in the text takes the
-- first group the expression captured.
CREATE TABLE IF NOT EXISTS korva.mensagem_erro (
  id_mensagem_erro numeric PRIMARY KEY,
  sqlstate         varchar(5),
  padrao           varchar(400),
  mensagem         varchar(1000) NOT NULL
);

INSERT INTO korva.mensagem_erro (id_mensagem_erro, sqlstate, padrao, mensagem) VALUES
  (1, '23505', 'duplicate key value violates unique constraint|ORA-00001',
      'Registro já cadastrado. Verifique!'),
  (2, '23503', 'update or delete on table .* violates foreign key constraint|ORA-02292',
      'Este registro está sendo utilizado por outros registros e não pode ser excluído ou alterado!'),
  (3, '23503', 'insert or update on table .* violates foreign key constraint|ORA-02291',
      'Registro relacionado não encontrado. Verifique!'),
  (4, NULL, 'null value in column "([^"]+)"',
      'Campo obrigatório não informado: %1.'),
  (5, '22001', 'value too long for type|ORA-12899',
      'Valor informado maior que o tamanho permitido para o campo.'),
  (6, '55P03', 'could not obtain lock|lock timeout|ORA-00054',
      'Registro bloqueado por outro usuário. Tente novamente em alguns instantes.'),
  (7, '40P01', 'deadlock detected|ORA-00060',
      'Conflito com a operação de outro usuário. Repita a operação.'),
  (8, '42501', 'permission denied|ORA-01031',
      'Usuário sem permissão para esta operação!'),
  (9, '22012', 'division by zero|ORA-01476',
      'Divisão por zero no cálculo. Verifique os valores informados!'),
  (10, '08006', 'server closed the connection|connection to server .* lost|no connection to the server',
      'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.')
ON CONFLICT (id_mensagem_erro) DO NOTHING;

CREATE OR REPLACE FUNCTION korva.pkg_erro_mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_texto text := coalesce(p_mensagem, '');
  v_antes text;
  v_estado text;
  v_grupos text[];
  r record;
BEGIN
  IF btrim(v_texto) = '' THEN
    RETURN p_mensagem;
  END IF;
  v_estado := substring(v_texto FROM '(?i)SQLSTATE[:= ]*([0-9A-Z]{5})');

  FOR r IN SELECT sqlstate, padrao, mensagem FROM korva.mensagem_erro ORDER BY id_mensagem_erro LOOP
    v_grupos := CASE WHEN r.padrao IS NOT NULL THEN regexp_match(v_texto, r.padrao, 'i') END;
    IF v_grupos IS NOT NULL THEN
      RETURN replace(r.mensagem, '%1', coalesce(v_grupos[1], ''));
    END IF;
    IF r.sqlstate IS NOT NULL AND r.sqlstate = v_estado THEN
      RETURN replace(r.mensagem, '%1', '');
    END IF;
  END LOOP;

  -- Unknown message: the text itself, without the severity and error-code prefixes and
  -- without the code, the server's detail, hint and context lines.
  v_texto := regexp_replace(v_texto, E'\\n\\s*(SQLSTATE|DETAIL|HINT|CONTEXT|DETALHE|DICA|CONTEXTO|QUERY|LINE \\d+):.*$', '', 's');
  LOOP
    v_antes := v_texto;
    v_texto := regexp_replace(v_texto, '^\s*((ERROR|ERRO|FATAL|PANIC|EXCEPTION|EXCEÇÃO)\s*:|[A-Z]{2,4}-\d{4,5}\s*:)\s*', '', 'i');
    EXIT WHEN v_texto = v_antes;
  END LOOP;
  v_texto := btrim(v_texto, E' \t\r\n');
  RETURN CASE WHEN v_texto = '' THEN p_mensagem ELSE v_texto END;
END $$;

REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON korva.mensagem_erro FROM korva_user;
GRANT SELECT ON korva.mensagem_erro TO korva_user;
GRANT EXECUTE ON FUNCTION korva.pkg_erro_mensagem_erro(text) TO korva_user;
