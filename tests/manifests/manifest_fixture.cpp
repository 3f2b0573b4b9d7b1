/*
 * Prepares the registries for tests of the manifest workbench and drives its form as a user would.
 * SetUp fills the database and selects company 1; a test then adds its manifests and orders, and
 * opens the form with openWorkbench(). The helpers that search, read the list or look at the
 * detail need that form to be open. TearDown disposes of the form before the database goes.
 */
#include "tests/manifests/manifest_fixture.h"
#include "platform/ui/guard.h"
#include <QApplication>

namespace korva::test {

void ManifestTest::SetUp()
{
    DbTest::SetUp();
    // Many rows come in pairs that differ in one point, so that a test can show which point
    // decides. Carrier 11 and employees 2 and 4 are inactive through their entity, not in their
    // own row. The two weighings differ only in the hyphen of the plate. Rows 501 to 505 of
    // cte_pedido each change one column of row 500: another issuer, two other states, a value
    // wholly used (1000 of 1000) and an issuer with no entity here.
    admin(R"SQL(
INSERT INTO korva.config_korva (id_config) VALUES (1) ON CONFLICT DO NOTHING;
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, cgc, ramo_atividade) VALUES
  (1, 'KORVA ALIMENTOS', '11.111.111/0001-11', 'DIST'),
  (2, 'KORVA FRIGORIFICO', '11.111.111/0002-00', 'FRIG'),
  (3, 'KORVA SEM PARAMETROS', '11.111.111/0003-83', 'DIST');
INSERT INTO korva_ven.parametros (codigo_empresa, frete_padrao, sequencial_transportadora, versao_xml_nfe) VALUES
  (1, 0, 10, '4.00'), (2, 1, NULL, '3.10');
INSERT INTO korva_ven.entidade (id_entidade, nome, ativa) VALUES
  (100, 'TRANSPORTES RAPIDO', 1), (101, 'TRANSPORTES PARADO', 0), (102, 'FRETES CTE', 1), (103, 'FROTA PROPRIA', 1),
  (200, 'JOAO MOTORISTA', 1), (201, 'PEDRO INATIVO', 0), (202, 'ANA ENTREGADORA', 1), (203, 'LUIS INATIVO', 0);
INSERT INTO korva_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, cgc, placa_veiculo, uf_placa,
                                      capacidade_carga, capacidade_m3, gerar_conhecimento_transporte) VALUES
  (10, 100, 'TRANSPORTES RAPIDO LTDA', '22.222.222/0001-22', 'TRP1A23', 'SC', 12000, 60, 0),
  (11, 101, 'TRANSPORTES PARADO LTDA', '33.333.333/0001-33', NULL, NULL, 8000, 40, 0),
  (12, 102, 'FRETES CTE LTDA', '44.444.444/0001-44', NULL, NULL, 9000, 45, 1),
  (13, 103, 'FROTA PROPRIA', '11.111.111/0001-11', NULL, NULL, 9000, 45, 1);
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES
  (1, 'JOAO MOTORISTA', 200), (2, 'PEDRO INATIVO', 201), (3, 'ANA ENTREGADORA', 202), (4, 'LUIS INATIVO', 203);
INSERT INTO korva_fro.equipamento (codigo_equipamento, descricao, numero_placa, uf_placa, ativo_inativo,
                                   capacidade_carga, capacidade_m3) VALUES
  (1, 'TRUCK BAU', 'ABC1D23', 'SC', 'A', 14000, 70), (2, 'TOCO VELHO', 'XYZ9876', 'PR', 'I', 6000, 30);
INSERT INTO korva_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento) VALUES (1, 'EXPEDICAO', 0);
INSERT INTO korva_pec.pesagem (id_pesagem, id_categoria_pesagem, codigo_empresa, placa, tara, peso_bruto, peso_liquido,
                               cancelado, data_criacao, data_peso_bruto) VALUES
  (1, 1, 1, 'ABC-1D23', 9000, 19000, 10000, 0, korva.sysdate(), korva.sysdate()),
  (2, 1, 1, 'ABC1D23', 9000, 19000, 10000, 0, korva.sysdate(), korva.sysdate());
INSERT INTO korva_fis.cte_pedido (id_cte_pedido, id_emitente, situacao, valor_total, valor_utilizado) VALUES
  (500, 102, 'A', 1000, 0), (501, 100, 'A', 1000, 0), (502, 102, 'F', 1000, 0), (503, 102, 'C', 1000, 0),
  (504, 102, 'A', 1000, 1000), (505, 999, 'A', 1000, 0);
INSERT INTO korva_ven.motivo_cancelamento_romaneio (id_motivo_cancelamento, descricao) VALUES
  (1, 'DESISTENCIA DO CLIENTE'), (2, 'CARGA DUPLICADA');
INSERT INTO korva_ven.permissao_cancelar_romaneio (codigo_empresa, usuario) VALUES (1, 'KORVA_APP');
INSERT INTO korva_ven.armazem_exportacao (id_armazem_exportacao, nome) VALUES (1, 'ARMAZEM DO PORTO');
INSERT INTO korva_ven.setor_entrega (id_setor_entrega, codigo_setor_entrega, descricao, codigo_empresa)
  VALUES (1, 'S01', 'CENTRO', 1);
INSERT INTO korva_ven.tipo_operacao_transp (id_tipo_operacao_transp, codigo_integracao_multicte, descricao)
  VALUES (1, 'OP1', 'VENDA');
)SQL");
    database->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
    today = QDate::fromString(scalar("SELECT to_char(korva.sysdate(), 'YYYY-MM-DD')"), Qt::ISODate);
}

void ManifestTest::TearDown()
{
    // A test that never opened the workbench has no form to dispose of.
    if (F) {
        F->hide();
        F->free();
        F = nullptr;
    }
    DbTest::TearDown();
}

void ManifestTest::openWorkbench()
{
    F = ui::Form::create<manifests::TF_Romaneio>();
    // The form is also published in the global pointer, so code that reaches the workbench through
    // it finds this same instance.
    manifests::F_Romaneio = F;
    F->show();
    QApplication::processEvents();
}

// Both arguments are pasted into the SQL as they stand: text values need their own quotes, and at
// least one column must be given because a comma precedes them. The manifest belongs to company 1
// and is dated now.
int ManifestTest::addManifest(const QString& columns, const QString& values)
{
    return scalar(QStringLiteral("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, %1) "
                                 "VALUES (nextval('korva_ven.sq_romaneio'), 1, korva.sysdate(), %2) "
                                 "RETURNING sequencial_romaneio")
                      .arg(columns, values))
        .toInt();
}

// Only the number is drawn from the sequence here; the key is left to the column's default. The
// key is what comes back, so a test should not take it for the order's number.
int ManifestTest::addOrder(int romaneio, int expedido)
{
    return scalar(QStringLiteral("INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, situacao, expedido, "
                                 "data_emissao, sequencial_romaneio, codigo_cliente) VALUES "
                                 "(nextval('korva_ven.sq_pedido'), 1, 'A', %1, korva.sysdate(), %2, 1) "
                                 "RETURNING sequencial_pedido")
                      .arg(expedido)
                      .arg(romaneio))
        .toInt();
}

void ManifestTest::type(ui::DBEdit* e, const QString& text)
{
    e->setText(text);
    // Setting the text from code does not raise textEdited in Qt, so the signal is sent by hand to
    // reach whatever reacts to typing.
    emit e->textEdited(text);
    // The record is updated before the exit handler runs, so that the handler finds the new value
    // there.
    e->updateRecord();
    if (e->onExit)
        ui::guarded(e, [e] { e->onExit(e); });
}

void ManifestTest::withDetail(QToolButton* button, const std::function<void(DetalheView*)>& fn)
{
    // The handler is queued before the click, because a modal dialog holds up the click until it
    // is closed. It keeps its own copy of fn. If the dialog shows no detail, fn is not called at
    // all, so a test that depends on its checks should record that they ran.
    dialogs->modalHandlers.push_back([fn](QDialog* d) {
        if (const auto view = detalheShown(d))
            fn(view.get());
        return int(ui::mrCancel);
    });
    button->click();
}

// All the filters are set before the click that starts the search, and each call sets every one of
// them, so nothing carries over from an earlier search.
void ManifestTest::listar(const QDate& from, const QDate& to, qint64 numero, bool cancelados)
{
    L().DataInicial->setDate(from);
    L().DataFinal->setDate(to);
    L().NumEdit1->setValue(double(numero));
    (cancelados ? L().RB_Cancelados : L().RB_Ativos)->setChecked(true);
    L().B_Localiza->click();
}

// Reads the rows held by the query, in its order, and not what the grid paints. No rows give an
// empty list.
QStringList ManifestTest::listedNumbers() const
{
    QStringList out;
    db::Query* q = L().Q_Romaneio;
    for (int r = 0; r < q->recordCount(); ++r)
        out << q->valueAt(r, q->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).index()).toString();
    return out;
}

} // namespace korva::test
