/*
 * Answers whether a manifest may be cancelled or deleted, and carries out the cancellation. The
 * permission and linked-order checks are plain reads that hold only for the moment they run, so
 * the cancelling call has the database decide again, and its result is the one to act on. Deletion
 * goes another way: linked rows are counted, and the guard stops the action with a message while
 * some remain. Nothing is kept between calls.
 */
#include "manifests/romaneio_cancel.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

namespace korva::manifests {

// The row's existence is the grant: no column of it is read, and the user comes from a database
// function, not from the caller.
bool PermiteCancelarRomaneio(qint64 codigoEmpresa)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ 1 FROM KORVA_VEN.PERMISSAO_CANCELAR_ROMANEIO P",
              " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.USUARIO = KORVA.USUARIO()"});
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsLargeInt(codigoEmpresa);
    q.open();
    return !q.isEmpty();
}

// One row settles the question, hence the LIMIT 1; ContaVinculosRomaneio gives the number.
bool VerificaPedidosVinculados(qint64 sequencialRomaneio)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ 1 FROM KORVA_VEN.PEDIDO P",
              " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO LIMIT 1"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    return !q.isEmpty();
}

bool GravaCancelamentoRomaneio(qint64 motivo, qint64 sequencialRomaneio)
{
    // One call, committed at once (the list has no pending transaction). The database locks
    // the manifest first and looks for linked orders after the wait, so an order linked
    // meanwhile keeps the manifest active.
    db::Query q;
    // CASE sends a null from the function to ELSE, so it counts as 0 and the caller gets false, as
    // for a refusal.
    q.setSql({"SELECT /*PRG # 4232*/ CASE WHEN KORVA_VEN.ROMANEIO_CANCELA(:SEQUENCIAL_ROMANEIO, :ID_MOTIVO_CANCELAMENTO)",
              "       THEN 1 ELSE 0 END CANCELADO"});
    q.paramByName(QStringLiteral("ID_MOTIVO_CANCELAMENTO")).setAsLargeInt(motivo);
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    return q.fieldByName(QStringLiteral("CANCELADO")).asInteger() == 1;
}

RomaneioVinculos ContaVinculosRomaneio(qint64 sequencialRomaneio)
{
    db::Query q;
    // Separate subqueries keep the counts independent: 3 orders and 2 certificates give 3 and 2,
    // where joining both tables would give 6 rows.
    q.setSql({"SELECT /*PRG # 4232*/",
              "       (SELECT COUNT(*) FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) PEDIDOS,",
              "       (SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO_CERTIFICADO C",
              "         WHERE C.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) CERTIFICADOS",
              "  FROM KORVA_VEN.ROMANEIO R",
              " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    RomaneioVinculos v;
    // An unknown manifest returns no row and keeps both zeros, which the delete guard lets
    // through.
    if (!q.isEmpty()) {
        v.pedidos = q.fieldByName(QStringLiteral("PEDIDOS")).asLargeInt();
        v.certificados = q.fieldByName(QStringLiteral("CERTIFICADOS")).asLargeInt();
    }
    return v;
}

void VerificaExclusaoRomaneio(qint64 sequencialRomaneio)
{
    const RomaneioVinculos v = ContaVinculosRomaneio(sequencialRomaneio);
    const QString caption = QStringLiteral(".:: Advertência ::.");
    if (v.pedidos > 0) {
        ui::message(QStringLiteral("Este romaneio possui %1 pedidos relacionados em sua carga!\rRemova esses pedidos da "
                                   "carga para excluir o romaneio.")
                        .arg(v.pedidos),
                    caption, ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
    if (v.certificados > 0) {
        ui::message(QStringLiteral("Este romaneio possui %1 certificados sanitários relacionados!\rRemova esses "
                                   "certificados sanitários para excluir o romaneio.")
                        .arg(v.certificados),
                    caption, ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
}

} // namespace korva::manifests
