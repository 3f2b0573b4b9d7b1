/*
 * Moves the warehouse file's data between the database and the rules that format it.
 * itensArquivoArmazem delivers the rows that arquivoArmazem turns into text, gravaArquivoGerado
 * stores the resulting bytes on the manifest, and dadosEmail reads that same column back for
 * montaEmail. Storing therefore has to precede mailing, and a later change to the orders does not
 * reach the mail until the file is stored again.
 */
#include "manifests/arquivo_armazem_sql.h"
#include "platform/db/query.h"

namespace korva::manifests {

namespace {
std::optional<double> numero(const db::Field& f)
{
    // Keeps null apart from zero, because the rules treat them differently: a null
    // QUANTIDADE_EXPEDIDO sends the ordered quantity unchanged, while a zero may convert it
    // through the average weight.
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}
} // namespace

std::vector<ItemArquivo> itensArquivoArmazem(qint64 sequencialRomaneio)
{
    db::Query q;
    // The inner joins drop orders without items, while the left joins keep an item without
    // reservation and a manifest without delivery sector. An item with two reservations comes back
    // as two rows and so gives two lines. The sort ends in the reservation's key, so unchanged
    // data produces the lines in the same order every time.
    q.setSql({"SELECT /*PRG # 4233*/ PR.CODIGO_PRODUTO, PR.CODIGO_UNIDADE_MEDIDA, I.TIPO_UNIDADE_MEDIDA, PR.TIPO_CLASSIFICACAO,",
              "       I.QUANTIDADE, I.QUANTIDADE_PESO, I.QUANTIDADE_EXPEDIDO, I.PESO_MEDIO_ESTOQUE,",
              "       E.QUANTIDADE_RESERVADA_PESO, E.QUANTIDADE_RESERVADA,",
              "       R.PLACA_VEICULO, R.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_PEDIDO, S.CODIGO_SETOR_ENTREGA, P.DATA_EMISSAO",
              "  FROM KORVA_VEN.ROMANEIO R",
              "  JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND P.LOCAL_EXPEDICAO = 'A'",
              "  JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
              "  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
              "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA",
              "  LEFT JOIN KORVA_VEN.ESTOQUE_RESERVADO E ON E.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
              " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
              " ORDER BY P.SEQUENCIAL_PEDIDO, I.SEQUENCIAL_ITEM_PEDIDO, E.ID_ESTOQUE_RESERVADO"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    auto f = [&q](const char* name) -> db::Field& { return q.fieldByName(QString::fromLatin1(name)); };
    std::vector<ItemArquivo> out;
    for (q.first(); !q.eof(); q.next()) {
        ItemArquivo i;
        i.codigoProduto = f("CODIGO_PRODUTO").asString();
        i.unidade = f("CODIGO_UNIDADE_MEDIDA").asString();
        i.tipoUnidade = f("TIPO_UNIDADE_MEDIDA").asString();
        i.classificacao = f("TIPO_CLASSIFICACAO").asString();
        i.quantidade = numero(f("QUANTIDADE"));
        i.quantidadePeso = numero(f("QUANTIDADE_PESO"));
        i.quantidadeExpedido = numero(f("QUANTIDADE_EXPEDIDO"));
        i.pesoMedioEstoque = numero(f("PESO_MEDIO_ESTOQUE"));
        i.reservadaPeso = numero(f("QUANTIDADE_RESERVADA_PESO"));
        i.reservada = numero(f("QUANTIDADE_RESERVADA"));
        i.placa = f("PLACA_VEICULO").asString();
        i.romaneio = f("SEQUENCIAL_ROMANEIO").asLargeInt();
        i.pedido = f("SEQUENCIAL_PEDIDO").asLargeInt();
        i.setorEntrega = f("CODIGO_SETOR_ENTREGA").asString();
        // Only the day is kept, since the file has no place for the time.
        i.emissao = f("DATA_EMISSAO").asDateTime().date();
        out.push_back(i);
    }
    return out;
}

bool gravaArquivoGerado(qint64 sequencialRomaneio, const QByteArray& arquivo)
{
    db::Query q;
    q.setSql({"UPDATE KORVA_VEN.ROMANEIO SET ARQUIVO_GERADO = :ARQUIVO_GERADO",
              " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    // Bound as a blob because the bytes are already encoded in Windows-1252 and must not be
    // converted as text.
    q.paramByName(QStringLiteral("ARQUIVO_GERADO")).setAsBlob(arquivo);
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    // The affected row count tells whether the manifest exists; no separate lookup is made.
    return q.execSql() == 1;
}

DadosEmail dadosEmail(qint64 sequencialRomaneio)
{
    db::Query q;
    // Both joins are inner, so a manifest lacking its company or its warehouse returns no row. The
    // sender subquery takes the "TA" address of the lowest employee code that has one, and LIMIT 1
    // keeps it scalar when there are several. COALESCE replaces only null, so a blank address that
    // was found is not replaced by the company's. The company's invoicing address also serves as
    // the SMTP user.
    q.setSql({"SELECT /*PRG # 4233*/ E.SMTP HOST_SMTP, E.PORTA PORT_SMTP, E.MAIL_FATURAMENTO_SAIDA USER_SMTP,",
              "       E.SENHA_FATURAMENTO PASS_SMTP, E.UTILIZA_AUTENTICACAO_SERVIDOR AUTENTICADO,",
              "       E.POSSUI_CONEXAO_SEGURA_SSL POSSUI_SSL,",
              "       COALESCE((SELECT EM.EMAIL FROM KORVA_RH.FUNCIONARIO F",
              "                   JOIN KORVA_VEN.ENTIDADE_EMAIL EM ON EM.ID_ENTIDADE = F.ID_ENTIDADE AND EM.TIPO_MAIL = 'TA'",
              "                  WHERE F.USERNAME = KORVA.USUARIO() ORDER BY F.CODIGO_FUNCIONARIO LIMIT 1),",
              "                E.MAIL_FATURAMENTO_SAIDA) REMETENTE,",
              "       A.E_MAIL DESTINO, R.ARQUIVO_GERADO",
              "  FROM KORVA_VEN.ROMANEIO R",
              "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
              "  JOIN KORVA_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO",
              " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    DadosEmail d;
    // The defaults leave encontrado false, which montaEmail turns into a message for the user.
    if (q.isEmpty())
        return d;
    auto f = [&q](const char* name) -> db::Field& { return q.fieldByName(QString::fromLatin1(name)); };
    d.encontrado = true;
    d.hostSmtp = f("HOST_SMTP").asString();
    d.portSmtp = f("PORT_SMTP").asLargeInt();
    d.userSmtp = f("USER_SMTP").asString();
    d.passSmtp = f("PASS_SMTP").asString();
    // Only the value 1 switches a flag on.
    d.autenticado = f("AUTENTICADO").asLargeInt() == 1;
    d.possuiSsl = f("POSSUI_SSL").asLargeInt() == 1;
    d.remetente = f("REMETENTE").asString();
    d.destino = f("DESTINO").asString();
    // A null column leaves the optional empty, which is how montaEmail recognises a file that was
    // never saved.
    if (!f("ARQUIVO_GERADO").isNull())
        d.arquivoGerado = f("ARQUIVO_GERADO").asBytes();
    return d;
}

QString formaIntegracaoArmazem(qint64 idArmazem)
{
    db::Query q;
    q.setSql({"SELECT FORMA_INTEGRACAO FROM KORVA_VEN.ARMAZEM_EXPORTACAO WHERE ID_ARMAZEM_EXPORTACAO = :ID"});
    q.paramByName(QStringLiteral("ID")).setAsLargeInt(idArmazem);
    q.open();
    // Without a warehouse row the empty text differs from "W", so botoesArquivo keeps the buttons
    // visible.
    return q.isEmpty() ? QString() : q.field(0).asString();
}

} // namespace korva::manifests
