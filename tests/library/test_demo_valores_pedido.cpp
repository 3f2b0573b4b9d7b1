// Each demo order's value and weight as the screens that list orders show them, read through
// each screen's own statements: the order list, day planning (waiting orders, the orders of a
// planned manifest and the delivery sectors), load assembly (the manifest's load) and the two
// add-order dialogs (their manifest panels). Where the screens' rules agree they must give the
// same figures; where a rule differs by design only the part that agrees is compared.
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_sql.h"
#include "manifests/adiciona_pedido/carregamento_sql.h"
#include "manifests/carga/carga_listas_sql.h"
#include "manifests/planejamento/planejamento_sql.h"
#include "tests/library/demo_order_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

using namespace korva;

namespace {

struct Figuras {
    std::optional<double> valor, peso;
};
using PorPedido = QMap<int, Figuras>;

// What an order's items are made of, for the rules that differ by design.
struct Itens {
    int quantas = 0;
    bool expedido = false;        // an item dispatched (EXPEDIDO 1) or cancelled
    bool unidadeKg = false;       // a unit item of a product weighed in KG (its weight unit, else its unit)
    bool unidadeKgMedida = false; // ... of a product whose unit of measure is KG
    bool liquidoIgualBruto = true;   // those products weigh as much net as gross
    bool faturarTudo = true;      // every item invoices what was ordered, unit items of packages of one
};

class DemoOrderFigures : public test::DemoOrderFixture {
protected:
    void SetUp() override
    {
        DemoOrderFixture::SetUp();
        hoje = QDate::fromString(adminScalar("SELECT to_char(korva.sysdate(), 'YYYY-MM-DD')"), Qt::ISODate);
    }

    static std::optional<double> numero(db::Query& q, const char* campo)
    {
        const db::Value v = q.fieldByName(QLatin1String(campo)).value();
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }
    // Runs `sql` with `params` and gives each order (SEQUENCIAL_PEDIDO) its value and weight columns.
    PorPedido le(const QStringList& sql, const db::Params& params, const char* valor, const char* peso)
    {
        db::Query q;
        q.setSql(sql);
        for (int i = 0; i < params.count(); ++i)
            q.paramByName(params.at(i).name()).setValue(params.at(i).value());
        q.open();
        PorPedido r;
        for (q.first(); !q.eof(); q.next())
            r[q.fieldByName("SEQUENCIAL_PEDIDO").asInteger()] = {numero(q, valor), peso ? numero(q, peso) : std::nullopt};
        return r;
    }

    // The order list of the company over a wide period, every situation box ticked.
    PorPedido lista(int empresa)
    {
        database->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(%1)").arg(empresa));
        list.reset(ui::Form::create<orders::TF_DigitacaoPedido>());
        orders::F_DigitacaoPedido = list.get();
        list->origem = "CA";
        list->ComboEmpresa->setCurrentIndex(list->ComboEmpresa->findData(qint64(empresa)));
        for (QCheckBox* box : list->cbSituacao)
            box->setChecked(true);
        list->ComboPeriodo->setCurrentIndex(6);
        list->Data->setDate(hoje.addDays(-400));
        list->DataFinal->setDate(hoje.addDays(60));
        list->B_LocalizaClick();
        PorPedido r;
        db::Query& q = *list->MainTable;
        for (q.first(); !q.eof(); q.next())
            r[q.fieldByName("SEQUENCIAL_PEDIDO").asInteger()] = {numero(q, "VALOR_TOTAL"), numero(q, "PESO")};
        return r;
    }

    db::Params planejamento(int empresa) const
    {
        db::Params p;
        p.add("CODIGO_EMPRESA", db::Value(empresa));
        p.add("DATA_ENTREGA", db::Value(0));
        p.add("DATA_ENTREGA_INICIAL", db::Value(hoje));
        p.add("DATA_ENTREGA_FINAL", db::Value(hoje));
        return p;
    }
    // Day planning's sectors (their net weight) and the waiting orders of each.
    PorPedido esperando(int empresa, QMap<int, std::pair<double, QList<int>>>& setores)
    {
        db::Params ps = planejamento(empresa);
        ps.add("EXIBIR_TODOS", db::Value(0));
        db::Query s;
        s.setSql(manifests::planejamento::setoresEntregaSql());
        for (int i = 0; i < ps.count(); ++i)
            s.paramByName(ps.at(i).name()).setValue(ps.at(i).value());
        s.open();
        PorPedido r;
        for (s.first(); !s.eof(); s.next()) {
            const int setor = s.fieldByName("ID_SETOR_ENTREGA").asInteger();
            db::Params p = planejamento(empresa);
            p.add("ID_SETOR_ENTREGA", db::Value(setor));
            const PorPedido pedidos = le(manifests::planejamento::pedidosDisponiveisSql(), p, "VALOR_TOTAL", "PESO_TOTAL_PEDIDO");
            // a sector that counts orders its list leaves out (registry, minimum order) is not compared
            if (s.fieldByName("QTDE_PEDIDO").asInteger() == pedidos.size())
                setores[setor] = {s.fieldByName("PESO_BRUTO").asFloat(), pedidos.keys()};
            for (auto it = pedidos.begin(); it != pedidos.end(); ++it)
                r[it.key()] = it.value();
        }
        return r;
    }

    QMap<int, Itens> itens()
    {
        db::Query q;
        q.setSql({"SELECT I.SEQUENCIAL_PEDIDO, COUNT(*) QUANTAS,",
                  "       CAST(BOOL_OR(COALESCE(I.EXPEDIDO, 0) = 1 OR COALESCE(I.ROTULO, ' ') = 'CANCELADO') AS INT) EXPEDIDO,",
                  "       CAST(BOOL_OR(I.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG') AS INT)",
                  "         UNIDADE_KG,",
                  "       CAST(BOOL_OR(I.TIPO_UNIDADE_MEDIDA = 'U' AND PR.CODIGO_UNIDADE_MEDIDA = 'KG') AS INT) UNIDADE_KG_MEDIDA,",
                  "       CAST(BOOL_AND(I.TIPO_UNIDADE_MEDIDA <> 'U' OR COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) <> 'KG'",
                  "                OR PR.PESO_LIQUIDO = PR.PESO_BRUTO) AS INT) LIQUIDO_IGUAL_BRUTO,",
                  "       CAST(BOOL_AND(COALESCE(I.QUANTIDADE_FATURAR, 0) = I.QUANTIDADE",
                  "                AND (I.TIPO_UNIDADE_MEDIDA <> 'U' OR COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'",
                  "                     OR COALESCE(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1) = 1)) AS INT) FATURAR_TUDO",
                  "  FROM KORVA_VEN.ITEM_PEDIDO I LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                  " GROUP BY I.SEQUENCIAL_PEDIDO"});
        q.open();
        QMap<int, Itens> r;
        for (q.first(); !q.eof(); q.next())
            r[q.fieldByName("SEQUENCIAL_PEDIDO").asInteger()] = {
                q.fieldByName("QUANTAS").asInteger(), q.fieldByName("EXPEDIDO").asInteger() == 1, q.fieldByName("UNIDADE_KG").asInteger() == 1,
                q.fieldByName("UNIDADE_KG_MEDIDA").asInteger() == 1, q.fieldByName("LIQUIDO_IGUAL_BRUTO").asInteger() == 1,
                q.fieldByName("FATURAR_TUDO").asInteger() == 1};
        return r;
    }

    QDate hoje;
};

TEST_F(DemoOrderFigures, ScreensAgreeOnEachOrdersValueAndWeight)
{
    const QMap<int, Itens> composicao = itens();
    for (int empresa : {1, 2}) {
        SCOPED_TRACE(empresa);
        const PorPedido naLista = lista(empresa);
        QMap<int, std::pair<double, QList<int>>> setores;
        const PorPedido aguardando = esperando(empresa, setores);

        // Every order of the company without a manifest goes on a manifest of its own, so that
        // the manifest screens read every order.
        const int novo = 99000 + empresa;
        admin(QStringLiteral("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, usuario_visto)"
                             " VALUES (%1, %2, korva.sysdate(), korva.sysdate(), 'KORVA_APP');"
                             "UPDATE korva_ven.pedido SET sequencial_romaneio = %1 WHERE codigo_empresa = %2"
                             " AND sequencial_romaneio IS NULL")
                  .arg(novo)
                  .arg(empresa));
        PorPedido planejado, carregamento, semOrdem, montagem;
        db::Query romaneios;
        romaneios.setSql({"SELECT DISTINCT SEQUENCIAL_ROMANEIO FROM KORVA_VEN.PEDIDO WHERE CODIGO_EMPRESA = :E"
                          " AND SEQUENCIAL_ROMANEIO IS NOT NULL"});
        romaneios.paramByName("E").setAsInteger(empresa);
        romaneios.open();
        for (romaneios.first(); !romaneios.eof(); romaneios.next()) {
            const db::Value r = romaneios.field(0).value();
            db::Params p;
            p.add("CODIGO_EMPRESA", db::Value(empresa));
            p.add("ROMANEIO", r);
            auto junta = [](PorPedido& destino, const PorPedido& lidos) {
                for (auto it = lidos.begin(); it != lidos.end(); ++it)
                    destino[it.key()] = it.value();
            };
            junta(planejado, le(manifests::planejamento::pedidosRomaneioPlanejadoSql(), p, "VALOR_TOTAL", "PESO_TOTAL_PEDIDO"));
            junta(carregamento,
                  le(manifests::adiciona_pedido::carregamento::pedidoRomaneioSql(), p, "VALOR_TOTAL", "PESO_TOTAL_PEDIDO"));
            junta(semOrdem, le(manifests::adiciona_pedido::pedidoRomaneioSemOrdemSql(), p, "VALOR_TOTAL", "PESO_TOTAL_PEDIDO"));
            db::Params c;
            c.add("CODIGO_EMPRESA", db::Value(empresa));
            c.add("DATA_SAIDA", db::Value(hoje));
            c.add("SEQUENCIAL_ROMANEIO", r);
            c.add("ORDEM_CARREGAMENTO_ROMANEIO", db::Value(0));
            junta(montagem, le(manifests::carga::cargaSql(), c, "VALOR_TOTAL", "PESO_BRUTO"));
        }
        int comparados = 0;
        for (auto it = composicao.begin(); it != composicao.end(); ++it) {
            const int k = it.key();
            const Itens& i = it.value();
            const double tolerancia = 0.005 * i.quantas + 1e-6;
            // The figures of the screens in a group, each beside the first present.
            auto iguais = [&](const char* oque, std::initializer_list<std::pair<const char*, std::optional<double>>> telas) {
                const char* primeira = nullptr;
                double referencia = 0;
                for (const auto& [tela, v] : telas) {
                    if (!v)
                        continue;
                    if (!primeira) {
                        primeira = tela;
                        referencia = *v;
                        continue;
                    }
                    ++comparados;
                    EXPECT_NEAR(*v, referencia, tolerancia)
                        << "order " << k << ": " << oque << " of " << tela << " against " << primeira;
                }
            };
            auto valor = [](const PorPedido& p, int k) { return p.contains(k) ? p[k].valor : std::nullopt; };
            auto peso = [](const PorPedido& p, int k) { return p.contains(k) ? p[k].peso : std::nullopt; };
            // Value by the ordered quantities: day planning and the add-order dialogs (the loading
            // dialog tests the product's unit of measure alone for KG); by what was dispatched:
            // the order list and load assembly (the list's routine values a unit item of a KG
            // product by its quantity, assembly by its net weight).
            const bool carregamentoIgual = i.unidadeKg == i.unidadeKgMedida;
            iguais("value by the ordered quantities",
                   {{"day planning's waiting orders", valor(aguardando, k)}, {"day planning's manifest", valor(planejado, k)},
                    {"the add-order dialog", valor(semOrdem, k)},
                    {"the loading dialog", carregamentoIgual ? valor(carregamento, k) : std::nullopt}});
            if (!i.unidadeKg)
                iguais("value by what was dispatched", {{"the order list", valor(naLista, k)}, {"load assembly", valor(montagem, k)}});
            if (!i.expedido && !i.unidadeKg)
                iguais("value of an order nothing of which was dispatched",
                       {{"the order list", valor(naLista, k)}, {"day planning", valor(planejado, k)}});
            if (!i.expedido && i.unidadeKg && i.liquidoIgualBruto)
                iguais("value of an order nothing of which was dispatched",
                       {{"load assembly", valor(montagem, k)}, {"day planning", valor(planejado, k)}});
            // Gross weight: the host's routine in day planning and the dialogs; load assembly's
            // own sum over the quantities to invoice where they are the ordered ones.
            iguais("gross weight", {{"day planning's waiting orders", peso(aguardando, k)},
                                    {"day planning's manifest", peso(planejado, k)},
                                    {"the add-order dialog", peso(semOrdem, k)},
                                    {"the loading dialog", peso(carregamento, k)},
                                    {"load assembly", i.faturarTudo && !i.expedido ? peso(montagem, k) : std::nullopt}});
        }
        // Net weight: a delivery sector of day planning weighs what the order list gives its
        // waiting orders (where the sector's orders are all listed and nothing of them was dispatched).
        for (auto s = setores.begin(); s != setores.end(); ++s) {
            double soma = 0;
            bool completo = true;
            for (int k : s.value().second) {
                completo = completo && naLista.contains(k) && naLista[k].peso && !composicao.value(k).expedido;
                soma += completo ? *naLista[k].peso : 0;
            }
            if (!completo)
                continue;
            ++comparados;
            EXPECT_NEAR(s.value().first, soma, 0.001) << "net weight of sector " << s.key();
        }
        EXPECT_GT(comparados, 10) << "the demo orders were compared";
    }
}

} // namespace
