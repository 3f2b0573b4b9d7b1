/*
 * Gives each checkout test its own fake acquirer and seeded rows, and reads the database back as
 * text for comparison. SetUp starts the server before seeding, because its CA file goes into the
 * environment and its base URL into the registered API row, which is how the connection under test
 * reaches it. Test bodies script answers on the acquirer, run the code, then check the requests
 * received and the texts the query helpers return. TearDown drops the server before the database.
 */
#pragma once
// A database with one card-checkout API registered on the fake acquirer (HTTPS, a certificate
// of the run trusted through the CA setting), its resources, a card charge kind of API type 1
// and one of another type, and order 4711 paid by card with two items.
#include "payments/checkout_ambiente.h"
#include "tests/support/fake_acquirer.h"
#include "tests/support/qt_print.h"
#include "tests/support/test_db.h"
#include <QTemporaryDir>

namespace korva::test {

class CheckoutFixture : public DbTest {
protected:
    void SetUp() override
    {
        // The base goes first: the inserts below need its database.
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        acquirer = std::make_unique<FakeAcquirer>(dir.path());
        // Environment variables belong to the whole process, so each SetUp writes them again and
        // the CA path follows the acquirer just created.
        qputenv("KORVA_CHECKOUT_CA_FILE", acquirer->caFile().toLocal8Bit());
        qputenv("KORVA_CHECKOUT_CONNECT_TIMEOUT_MS", "1000");
        qputenv("KORVA_CHECKOUT_TIMEOUT_MS", "1500");
        // The connection test expects this same value back from the server as "300ms", so change
        // both together.
        qputenv("KORVA_CHECKOUT_LOCK_TIMEOUT_MS", "300");
        // Some values are there for particular tests: the URL ends in a slash, the user has blanks
        // around it, one resource name is in lower case, and the token is valid for another hour,
        // so a call can use it as it is. The items are 0.4 x 2500 and 0.2 x 611.35; 1122.27 x 1.10
        // is 1234.497, rounded to 1234.50.
        admin(QStringLiteral(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'KORVA R', 'MS') ON CONFLICT DO NOTHING;
INSERT INTO korva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, token, validade_token)
  VALUES (1, 'CIELO', '%1/', ' cliente ', 'segredo', 'token-0', korva.sysdate() + interval '1 hour');
INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) VALUES
  (1, 1, 'criarlinkpagamento', 'public/v1/products'), (2, 1, 'AtualizarLinkPagamento', 'public/v1/products'),
  (3, 1, 'ConsultarLinkPagamento', 'public/v1/products'), (4, 1, 'ExcluirLinkPagamento', 'public/v1/products'),
  (5, 1, 'ConsultarPagamentoIDLink', 'public/v1/products'),
  (6, 1, 'ConsultarPagamentoCheckoutOrderNumber', 'public/v2/orders'),
  (7, 1, 'CapturarTransacao', 'public/v2/orders'), (8, 1, 'CancelarTransacao', 'public/v2/orders'),
  (9, 1, 'Token', 'public/v2/token');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, tipo_integracao_api, id_integracao_api,
                                        prec_acresc_pre_autorizado)
  VALUES (50, 'CARTAO CHECKOUT', 'CT', 1, 1, 10), (51, 'CARTAO OUTRA API', 'CT', 2, 1, 0), (52, 'BOLETO', 'BO', 0, NULL, 0);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido, codigo_unidade_medida)
  VALUES (1, 'P1', 'PICANHA BOVINA RESFRIADA', 1.5, 'KG'), (2, 'P2', 'LINGUICA', 0.5, 'PC');
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              data_entrega, id_especie_cobranca)
  VALUES (4711, 4711, 1, 'E', 1, '2024-05-15', '2024-05-20', 50);
-- 1000.00 + 122.27 = 1122.27; with the 10% surcharge 1234.50 to pre-authorise.
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido)
  VALUES (1, 4711, 1, 0.4, 2500, 'P', 0), (2, 4711, 2, 0.2, 611.35, 'U', 0);
)SQL").arg(acquirer->baseUrl()));
    }
    void TearDown() override
    {
        acquirer.reset();
        DbTest::TearDown();
    }

    // Rows of a query as one text per row ("a|b|c").
    QStringList rows(const QString& sql) const
    {
        // The alias x(r) names the single column, so the query must return exactly one. string_agg
        // leaves out null rows, and a line break inside a value would split it in two.
        const QString all = adminScalar(QStringLiteral("SELECT string_agg(r, E'\\n') FROM (") + sql + QStringLiteral(") x(r)"));
        // Splitting an empty text would give a list with one empty entry, not an empty list.
        return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
    }
    // The column list goes into the SQL as written, so expressions work too. concat_ws skips
    // nulls: a null column leaves no empty field and the later ones move up.
    QString pedido(const QString& colunas, int seq = 4711) const
    {
        return adminScalar(QStringLiteral("SELECT concat_ws('|', %1) FROM korva_ven.pedido WHERE sequencial_pedido = %2")
                               .arg(colunas).arg(seq));
    }
    int historicos(int seq = 4711) const
    {
        return adminScalar(QStringLiteral("SELECT count(*) FROM korva_ven.historico_transacao_cartao WHERE sequencial_pedido = %1")
                               .arg(seq)).toInt();
    }

    // Declared before the acquirer, which is built on its path, so the directory is also destroyed
    // after it.
    QTemporaryDir dir;
    std::unique_ptr<FakeAcquirer> acquirer;
};

} // namespace korva::test
