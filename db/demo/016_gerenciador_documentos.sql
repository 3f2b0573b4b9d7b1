-- The demo company uses the taxpayer registry through the electronic-document manager, and the
-- demo has no manager: the settings point at a local port where nothing listens. Every check of
-- a manifest's customers then ends "NAO CONSULTADO", and releasing the manifest for invoicing
-- asks for a confirming login (SUPERVISOR, see 015_login_confirmacao.sql).
INSERT INTO korva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario)
VALUES (1, '127.0.0.1', '1', 'DEMO', 'demo')
ON CONFLICT (codigo_empresa) DO NOTHING;
