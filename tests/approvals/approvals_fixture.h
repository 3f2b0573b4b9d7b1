/*
 * Builds one linked set of rows on top of DbTest's own set-up, then selects the company and the
 * user on the database handle. A test next chooses the user's bands with faixas() and the
 * permission flag with permissao(), runs a form action through roda() and reads the outcome with
 * scalar(). Both setters write to the tables directly, so they belong before the action that
 * depends on them.
 */
#pragma once
// Price tables, clients, representatives and products for the price release tests: the test
// user KORVA_APP releases prices of company 1.
#include "platform/abort.h"
#include "tests/support/find_control.h"
#include "tests/support/test_db.h"
#include <functional>

namespace korva::test {

// The ids are fixed and tie the rows together, so changing one means following it through the
// other inserts. Clients differ on purpose: 7 has representatives 1 and 2 and default table 10, 9
// belongs to an entity with ativa 0, and 11 has no representative.
class ApprovalsFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Rows come before the rows that name their ids; keep that order when adding some. Tables
        // 10 and 20 share numero_tabela 10 in different companies, so the number alone doesn't
        // identify a table. Representative 1 has tables 10, 12 and 13, representative 2 only 10,
        // and neither has 11. Item 1 alone starts with venda_liberada 1, and product 3 has no item
        // price. The 'P' bands run from 0 to 5 and from 10 to 15, so 7 falls between them.
        admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'KORVA R', 'MS'), (2, 'KORVA E', 'MS');
INSERT INTO korva_ven.parametros (codigo_empresa, tabela_preco_descentralizada, liberar_preco_acordo_qtde_neg)
  VALUES (1, 0, 1), (2, 0, 0);
INSERT INTO korva.config_korva (id_config, calculo_faturamento) VALUES (1, 'METODO_J');
INSERT INTO korva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cgc, ativa)
  VALUES (500, 5000, 'AGENTE UM LTDA', 'AGENTE UM', '1', 1), (501, 5010, 'AGENTE DOIS LTDA', 'AGENTE DOIS', '2', 1),
         (700, 7000, 'MERCADO SETE LTDA', 'SETE', '11.222.333/0001-81', 1), (710, 7100, 'INATIVO LTDA', 'INATIVO', '3', 0),
         (720, 7200, 'SEM AGENTE LTDA', 'SEM AGENTE', '4', 1);
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade) VALUES (1, 'AGENTE UM', 500), (2, 'AGENTE DOIS', 501);
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, sequencial_situacao_cliente)
  VALUES (7, 700, 'MERCADO SETE LTDA', 'SETE', '11.222.333/0001-81', 1), (9, 710, 'INATIVO LTDA', 'INATIVO', '3', 1),
         (11, 720, 'SEM AGENTE LTDA', 'SEM AGENTE', '4', 1);
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante) VALUES (7, 1), (7, 2), (9, 1);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (30, 30, '30 DIAS'), (60, 60, '60 DIAS'), (90, 90, '90 DIAS');
INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento, principal)
  VALUES (1, 30, 1), (1, 60, 0), (1, 90, 0);
-- 10 lists its conditions, 11 takes them from its item prices, 12 takes any, 13 prices by quantity.
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco,
                                    variacao_unidade_vendida, cancelado)
  VALUES (10, 10, 'TABELA CA', 1, 'CA', 0, 0), (11, 11, 'TABELA CO', 1, 'CO', 0, 0), (12, 12, 'TABELA UN', 1, 'UN', 0, 0),
         (13, 13, 'TABELA VARIACAO', 1, 'CA', 1, 0), (20, 10, 'TABELA DEZ E', 2, 'CA', 0, 0);
INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento, acrescimo, precisao,
                                             limite_desconto)
  VALUES (10, 30, 0, 2, 0), (10, 60, 5, 2, 0), (10, 90, 5, 2, 3), (13, 30, 0, 2, 0), (20, 30, 0, 2, 0);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao)
  VALUES (1, '1', 'PICANHA'), (2, '2', 'ALCATRA'), (3, '3', 'COSTELA');
INSERT INTO korva_ven.item_preco (sequencial_item_preco, sequencial_tabela_preco, sequencial_produto,
                                  sequencial_condicao_pagamento, preco, preco_custo, venda_liberada, faixa1, faixa2, faixa3,
                                  vlr_desconto_faixa, vlr_desconto_faixa2, vlr_desconto_faixa3)
  VALUES (1, 10, 1, NULL, 10, 6, 1, NULL, NULL, NULL, NULL, NULL, NULL),
         (2, 10, 2, NULL, 3, 2, 0, NULL, NULL, NULL, NULL, NULL, NULL),
         (3, 11, 1, 60, 20, 12, 0, NULL, NULL, NULL, NULL, NULL, NULL),
         (4, 12, 1, NULL, 15, 9, 0, NULL, NULL, NULL, NULL, NULL, NULL),
         (5, 13, 1, NULL, 10, 6, 0, 10, 20, 30, 0, -1, -2),
         (6, 20, 1, NULL, 50, 30, 0, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco, padrao) VALUES (7, 10, 1);
INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco)
  VALUES (1, 10), (1, 12), (1, 13), (2, 10);
INSERT INTO korva_rh.funcionario (codigo_funcionario, username) VALUES (1, 'KORVA_APP');
INSERT INTO korva_ven.faixa_liberacao_preco (id_faixa_liberacao_preco, percentual_minimo, percentual_maximo, tipo_faixa)
  VALUES (1, 0, 5, 'P'), (2, 10, 15, 'P'), (3, 0, 1, 'V');
)SQL");
        // Selects company 1 on the same handle that gets the user name next, after the rows for
        // both are in place.
        database->exec("SELECT korva.pkg_korva_set_empresa(1)");
        database->setParams({"USER NAME=KORVA_APP"});
    }

    // Gives the test user these bands (ids of the fixture's bands).
    void faixas(const QString& ids)
    {
        // Clears the earlier choice first, so a call replaces the bands and an empty string leaves
        // none. The ids go into the SQL as they are: "1,3" becomes ARRAY[1,3] and inserts two
        // rows. The user name is stored with a blank on either side, so a comparison has to trim
        // it to find KORVA_APP.
        admin("DELETE FROM korva_ven.faixa_liberacao_preco_user");
        if (!ids.isEmpty())
            admin(QStringLiteral("INSERT INTO korva_ven.faixa_liberacao_preco_user (id_faixa_liberacao_preco, usuario) "
                                 "SELECT id, ' KORVA_APP ' FROM unnest(ARRAY[%1]) id").arg(ids));
    }
    void permissao(int p)
    {
        // There is no WHERE because the fixture has a single funcionario; a second one added by a
        // test would get the same value.
        admin(QStringLiteral("UPDATE korva_rh.funcionario SET permite_prec_fora_fx_liberacao = %1").arg(p));
    }
    QString scalar(const QString& sql) { return adminScalar(sql); }
    // Runs an exit or click as the form's event would; true when it went through.
    static bool roda(const std::function<void()>& fn)
    {
        // Only an Abort turns into false. Other exceptions pass through to the test, whereas
        // guarded() would report them and carry on.
        try {
            fn();
            return true;
        } catch (const Abort&) {
            return false;
        }
    }
};

} // namespace korva::test
