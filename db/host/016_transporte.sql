-- Carriers, vehicles (fleet equipment) and the default crew of a vehicle.
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS korva_ven.transportadora (
  sequencial_transportadora numeric PRIMARY KEY
);
ALTER TABLE korva_ven.transportadora
  ADD COLUMN IF NOT EXISTS id_entidade numeric,
  ADD COLUMN IF NOT EXISTS razao_social varchar(100),
  ADD COLUMN IF NOT EXISTS fantasia varchar(60),
  ADD COLUMN IF NOT EXISTS cgc varchar(20),
  ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20),
  ADD COLUMN IF NOT EXISTS uf varchar(2),
  ADD COLUMN IF NOT EXISTS placa_veiculo varchar(10),
  ADD COLUMN IF NOT EXISTS uf_placa varchar(2),
  ADD COLUMN IF NOT EXISTS capacidade_carga numeric,
  ADD COLUMN IF NOT EXISTS capacidade_m3 numeric,
  ADD COLUMN IF NOT EXISTS gerar_conhecimento_transporte numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_sistema_monitoramento numeric DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_calculo_transbordo numeric;

CREATE TABLE IF NOT EXISTS korva_fro.equipamento (
  codigo_equipamento numeric PRIMARY KEY
);
ALTER TABLE korva_fro.equipamento
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS marca varchar(40),
  ADD COLUMN IF NOT EXISTS modelo varchar(40),
  ADD COLUMN IF NOT EXISTS numero_placa varchar(10),
  ADD COLUMN IF NOT EXISTS uf_placa varchar(2),
  ADD COLUMN IF NOT EXISTS ativo_inativo varchar(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS condicao_equipamento varchar(1) DEFAULT 'P',
  ADD COLUMN IF NOT EXISTS capacidade_carga numeric,
  ADD COLUMN IF NOT EXISTS capacidade_m3 numeric,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric;

-- The description of a vehicle as every screen shows it: description, plate.
CREATE OR REPLACE FUNCTION korva_fro.descricao_equipamento(p_codigo_equipamento numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT concat_ws(' - ', nullif(trim(e.descricao), ''), nullif(trim(concat_ws(' ', e.marca, e.modelo)), ''),
                   nullif(trim(e.numero_placa), ''))
    FROM korva_fro.equipamento e
   WHERE e.codigo_equipamento = p_codigo_equipamento
$$;

-- Default driver and deliverer of a vehicle.
CREATE TABLE IF NOT EXISTS korva_ven.parametro_equipamento (
  codigo_equipamento numeric PRIMARY KEY
);
ALTER TABLE korva_ven.parametro_equipamento
  ADD COLUMN IF NOT EXISTS codigo_motorista numeric,
  ADD COLUMN IF NOT EXISTS codigo_entregador numeric;
