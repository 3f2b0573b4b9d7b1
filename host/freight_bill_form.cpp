/*
 * Shows a company's freight bills in a filterable grid and provides the data sets, printer and
 * file question behind it. A search copies the filter controls into the parameters of Q_Fretes and
 * reopens it; the whole result is then held in memory. Closing or opening a data set emits
 * reset(), which makes BillsModel have the grid read everything again. The grid reads by row
 * number, while value() reads the row chosen with moveTo(), so the two don't disturb each other.
 * Parameters can be changed at any time, but take effect on the next close() and open().
 */
#include "host/freight_bill_form.h"
#include "platform/ui/window_placement.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <libpq-fe.h>
#include <stdexcept>

namespace {

// Type oids of the values the screen reads.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700, kDate = 1082,
              kTimestamp = 1114;

// Turns a cell of a text-format result into a QVariant typed by its column's oid, so that callers
// can tell dates and numbers apart. A numeric becomes a double and loses its trailing zeros:
// "1234.50" is stored as 1234.5, which is why BillsModel formats the total again. Dates must
// arrive in ISO form, else the QDate is invalid. Types without a case stay text.
QVariant fromText(const char* text, Oid type)
{
    const QString s = QString::fromUtf8(text);
    switch (type) {
    case kInt8:
    case kInt2:
    case kInt4:
        return s.toLongLong();
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return s.toDouble();
    case kDate:
        return QDate::fromString(s, Qt::ISODate);
    case kTimestamp:
        return QDateTime::fromString(s, Qt::ISODate);
    default:
        return s;
    }
}

// The reverse of fromText() for query parameters. A null gives an empty array, the same as an
// empty string, so open() has to test for null itself. Seventeen significant digits let a double
// survive the trip through text unchanged; a whole number stays short, so 3.0 is sent as "3".
QByteArray toText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate).toUtf8();
    case QMetaType::Double:
        return QByteArray::number(v.toDouble(), 'g', 17);
    default:
        return v.toString().toUtf8();
    }
}

struct Column {
    const char* name;
    const char* caption;
};
// The position here is the grid's column number. BillsModel::data() formats column 5, the total,
// by that number, so inserting or reordering entries means changing it there too.
const Column kColumns[] = {
    {"NUMERO_CTRC", "Número"},          {"DATA_EMISSAO", "Emissão"},          {"SITUACAO", "Situação"},
    {"NOME_REMETENTE", "Remetente"},     {"NOME_DESTINATARIO", "Destinatário"}, {"VALOR_TOTAL", "Valor total"},
};

} // namespace

// The values are sized from names_, which is declared earlier and thus already filled. They start
// invalid, so a parameter that was never set is sent as NULL. The connection is borrowed and must
// outlive the data set.
HostDataSet::HostDataSet(PGconn* conn, QString sql, QStringList paramNames, QObject* parent)
    : QObject(parent), conn_(conn), sql_(std::move(sql)), names_(std::move(paramNames)), values_(size_t(names_.size()))
{
}

// Drops rows and columns but keeps the parameter values, so a reopen needs just the changed ones
// set. hasField() is false for every name until the next open().
void HostDataSet::close()
{
    rows_.clear();
    columns_.clear();
    current_ = -1;
    open_ = false;
    emit reset();
}

// Does nothing when already open, so new parameter values need a close() first. When the query
// fails it throws before any member is changed, and the data set stays closed.
void HostDataSet::open()
{
    if (open_)
        return;
    std::vector<QByteArray> bytes;
    for (const QVariant& v : values_)
        bytes.push_back(toText(v));
    // These pointers refer into bytes, which must stay alive until PQexecParams returns. A null
    // pointer means SQL NULL, while an empty string is sent as empty text.
    std::vector<const char*> ptrs;
    for (size_t i = 0; i < values_.size(); ++i)
        ptrs.push_back(values_[i].isNull() || !values_[i].isValid() ? nullptr : bytes[i].constData());
    // No parameter types are given, so the server infers them from the SQL and its casts. The
    // final 0 asks for text results, which fromText() relies on.
    PGresult* r = PQexecParams(conn_, sql_.toUtf8().constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr,
                               nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The message belongs to the result, so it is copied before PQclear frees it.
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(msg);
    }
    const int nf = PQnfields(r);
    // Upper-case keys make the lookup independent of case. If two columns share a name, the later
    // one wins.
    for (int c = 0; c < nf; ++c)
        columns_[QString::fromUtf8(PQfname(r, c)).toUpper()] = c;
    for (int i = 0; i < PQntuples(r); ++i) {
        // Cells start as invalid variants, and a database NULL simply leaves its cell that way.
        std::vector<QVariant> row(static_cast<size_t>(nf));
        for (int c = 0; c < nf; ++c)
            if (!PQgetisnull(r, i, c))
                row[size_t(c)] = fromText(PQgetvalue(r, i, c), PQftype(r, c));
        rows_.push_back(std::move(row));
    }
    PQclear(r);
    open_ = true;
    ++opens;
    // The first row becomes current, or -1 when there is none. This is set before reset() is
    // emitted because listeners read the data at once.
    current_ = rows_.empty() ? -1 : 0;
    emit reset();
}

// An unknown name throws here, while param() answers it with an invalid variant.
void HostDataSet::setParam(const QString& name, const QVariant& value)
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            values_[size_t(i)] = value;
            return;
        }
    throw std::runtime_error("Parameter '" + name.toStdString() + "' not found");
}

QVariant HostDataSet::param(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return values_[size_t(i)];
    return {};
}

bool HostDataSet::hasField(const QString& name) const { return columns_.count(name.toUpper()) > 0; }

QVariant HostDataSet::value(const QString& name) const { return valueAt(current_, name); }

// An unknown field, a row out of range and a database NULL all give an invalid variant; hasField()
// tells the first case apart. The range check also covers moveTo(), which accepts any row number.
QVariant HostDataSet::valueAt(int row, const QString& name) const
{
    auto it = columns_.find(name.toUpper());
    if (it == columns_.end() || row < 0 || row >= rowCount())
        return {};
    return rows_[size_t(row)][size_t(it->second)];
}

void HostTextPrinter::print(int line, int column, const QString& text, bool rightAligned, const QString& font)
{
    printer.print(line, column, text,
                  rightAligned ? korva::report::TextPrinter::Align::Right : korva::report::TextPrinter::Align::Left, font);
}

namespace {
// The one installed question, shared by the whole process and created empty on first use.
SaveFileQuestion& saveFileQuestion()
{
    static SaveFileQuestion q;
    return q;
}
} // namespace

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)
{
    if (saveFileQuestion())
        return saveFileQuestion()(parent, caption, suggested, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

SaveFileQuestion setSaveFileQuestion(SaveFileQuestion question)
{
    // The old question is handed back so that a caller can restore it later. A moved-from
    // std::function has no defined content, hence the assignment right after.
    SaveFileQuestion previous = std::move(saveFileQuestion());
    saveFileQuestion() = std::move(question);
    return previous;
}

// The destination is settled at closing time, after the pages have been composed. The file name is
// reset from outputFile on every call, so a name the user picked for one document isn't reused for
// the next.
void HostTextPrinter::closeDocument()
{
    printer.queue = queue;
    printer.fileName = outputFile;
    if (queue.isEmpty() && outputFile.isEmpty())
        printer.fileName = askSaveFileName(qobject_cast<QWidget*>(parent()), QStringLiteral("Salvar impressão"),
                                           QStringLiteral("conhecimentos.txt"), QStringLiteral("Texto (*.txt);;Todos (*)"));
    printer.closeDocument();   // without a queue or a file name nothing is written
}

BillsModel::BillsModel(HostDataSet* data, QObject* parent) : QAbstractTableModel(parent), data_(data)
{
    // With this as the context object, the connection ends when the model is destroyed.
    connect(data_, &HostDataSet::reset, this, [this] { reload(); });
}

// A valid parent would ask for the children of a cell, and a flat table has none.
int BillsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : data_->rowCount(); }
int BillsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(std::size(kColumns)); }

QVariant BillsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const QVariant v = data_->valueAt(index.row(), QString::fromLatin1(kColumns[index.column()].name));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Restores the two decimals lost in the conversion to double: 1234.5 is shown as 1234.50.
    if (v.typeId() == QMetaType::Double && index.column() == 5)
        return QString::number(v.toDouble(), 'f', 2);
    return v;
}

QVariant BillsModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(std::size(kColumns)))
        return QString::fromUtf8(kColumns[section].caption);
    return QAbstractTableModel::headerData(section, o, role);
}

// The data set has already swapped its rows when this runs. The reset makes attached views ask for
// counts and cells again and drops their selection.
void BillsModel::reload()
{
    beginResetModel();
    endResetModel();
}

// Spontaneous show events come from the window system, for example on restoring a minimized
// window. Skipping them keeps the window where the user has moved it.
void TF_Fretes_CTRC::showEvent(QShowEvent* e)
{
    // Below the host's menu, inside the screen.
    if (!e->spontaneous())
        korva::ui::placeTopLevel(this);
    QWidget::showEvent(e);
}

// Builds the screen without opening Q_Fretes, so the grid is empty until localiza() runs. The
// company list is queried here, and a failure of that query leaves the constructor as an
// exception.
TF_Fretes_CTRC::TF_Fretes_CTRC(PGconn* conn, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_Fretes_CTRC"));
    setWindowTitle(QStringLiteral("Conhecimentos de Transporte"));
    resize(900, 500);

    // The names are matched to $1 to $6 by position, so the list must follow the SQL's numbering.
    // BETWEEN includes both dates.
    Q_Fretes = new HostDataSet(conn,
        QStringLiteral("SELECT f.* FROM korva_pec.frete_ctrc f"
                       " WHERE f.situacao IN ($1, $2, $3)"
                       "   AND f.codigo_empresa = $4::numeric"
                       "   AND f.data_emissao BETWEEN $5::date AND $6::date"
                       " ORDER BY f.numero_ctrc, f.sequencial_frete_ctrc"),
        {QStringLiteral("Pendentes"), QStringLiteral("Impressos"), QStringLiteral("Cancelados"), QStringLiteral("Empresa"),
         QStringLiteral("Data_Inicial"), QStringLiteral("Data_Final")},
        this);
    Q_Fretes->setObjectName(QString::fromLatin1(korva::freight::kBills));
    Q_PropriedadeRural = new HostDataSet(conn,
        QStringLiteral("SELECT p.propriedade, p.cidade, p.uf, p.cpf, p.inscricao"
                       "  FROM korva_pec.propriedade_rural p WHERE p.id_propriedade = $1::numeric"),
        {QStringLiteral("Propriedade")}, this);
    Q_PropriedadeRural->setObjectName(QString::fromLatin1(korva::freight::kRuralProperty));
    RDprint1 = new HostTextPrinter(this);
    RDprint1->setObjectName(QString::fromLatin1(korva::freight::kPrinter));
    RDprint1->queue = qEnvironmentVariable("KORVA_TEXT_PRINTER_QUEUE");
    RDprint1->outputFile = qEnvironmentVariable("KORVA_TEXT_PRINTER_FILE");   // scripted runs
    // Replaced only when the variable is set, so that the printer's own default survives
    // otherwise.
    if (qEnvironmentVariableIsSet("KORVA_TEXT_PRINTER_CODEPAGE"))   // the queue's printer character set
        RDprint1->printer.queueCodePage = qEnvironmentVariable("KORVA_TEXT_PRINTER_CODEPAGE");

    cbPendentes = new QCheckBox(QStringLiteral("Pendentes"), this);
    cbPendentes->setObjectName(QString::fromLatin1(korva::freight::kPending));
    cbPendentes->setChecked(true);
    cbImpressos = new QCheckBox(QStringLiteral("Impressos"), this);
    cbImpressos->setObjectName(QString::fromLatin1(korva::freight::kPrinted));
    cbCancelados = new QCheckBox(QStringLiteral("Cancelados"), this);
    cbCancelados->setObjectName(QString::fromLatin1(korva::freight::kCancelled));
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QString::fromLatin1(korva::freight::kCompany));
    // A temporary data set: the combo box copies what it needs, the name as text and the code as
    // item data for localiza().
    HostDataSet companies(conn, QStringLiteral("SELECT codigo_empresa, coalesce(razao_social, codigo_empresa::text) nome "
                                               "FROM korva_fis.empresa ORDER BY codigo_empresa"), {});
    companies.open();
    for (int i = 0; i < companies.rowCount(); ++i)
        DBLookupComboBox1->addItem(companies.valueAt(i, QStringLiteral("NOME")).toString(),
                                   companies.valueAt(i, QStringLiteral("CODIGO_EMPRESA")));
    // The period starts as the whole current month; in February 2024 that is 01/02/2024 to
    // 29/02/2024.
    const QDate today = QDate::currentDate();
    AdrockDateTimeEdit1 = new QDateEdit(QDate(today.year(), today.month(), 1), this);
    AdrockDateTimeEdit1->setObjectName(QString::fromLatin1(korva::freight::kDateFrom));
    AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    AdrockDateTimeEdit2 = new QDateEdit(QDate(today.year(), today.month(), today.daysInMonth()), this);
    AdrockDateTimeEdit2->setObjectName(QString::fromLatin1(korva::freight::kDateTo));
    AdrockDateTimeEdit2->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* localizar = new QPushButton(QStringLiteral("&Localizar"), this);
    localizar->setObjectName(QStringLiteral("B_Localiza"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QString::fromLatin1(korva::freight::kGrid));
    model_ = new BillsModel(Q_Fretes, this);
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Empresa"), this));
    filters->addWidget(DBLookupComboBox1);
    filters->addWidget(new QLabel(QStringLiteral("Período"), this));
    filters->addWidget(AdrockDateTimeEdit1);
    filters->addWidget(AdrockDateTimeEdit2);
    filters->addWidget(cbPendentes);
    filters->addWidget(cbImpressos);
    filters->addWidget(cbCancelados);
    filters->addWidget(localizar);
    filters->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1);

    connect(localizar, &QPushButton::clicked, this, [this] { localiza(); });
}

// Closing comes first because open() ignores a data set that is still open.
void TF_Fretes_CTRC::localiza()
{
    Q_Fretes->close();
    // The SQL has a fixed number of placeholders, so an unticked box sends a blank instead of its
    // letter. With just the first box ticked, the list is ('P', ' ', ' ').
    Q_Fretes->setParam(QStringLiteral("Pendentes"), cbPendentes->isChecked() ? QStringLiteral("P") : QStringLiteral(" "));
    Q_Fretes->setParam(QStringLiteral("Impressos"), cbImpressos->isChecked() ? QStringLiteral("I") : QStringLiteral(" "));
    Q_Fretes->setParam(QStringLiteral("Cancelados"), cbCancelados->isChecked() ? QStringLiteral("C") : QStringLiteral(" "));
    // With no company in the list the current data is invalid and 0 is sent.
    Q_Fretes->setParam(QStringLiteral("Empresa"), DBLookupComboBox1->currentData().toDouble());
    Q_Fretes->setParam(QStringLiteral("Data_Inicial"), AdrockDateTimeEdit1->date());
    Q_Fretes->setParam(QStringLiteral("Data_Final"), AdrockDateTimeEdit2->date());
    Q_Fretes->open();
}
