#pragma once
// The host's freight-bill screen: the list of road freight bills of a company and
// period, filtered by situation, whose selected rows the library prints. The
// library reaches its parts by objectName through core/freight_bill_source.h.
#include "core/freight_bill_source.h"
#include "platform/report/text_printer.h"
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

typedef struct pg_conn PGconn;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QTableView;

// A query of the host over its own connection. The SQL takes $1..$n; the names
// given map a parameter name (without regard to case) to its position.
class HostDataSet : public QObject, public korva::freight::FreightDataSet {
    Q_OBJECT
    Q_INTERFACES(korva::freight::FreightDataSet)
public:
    HostDataSet(PGconn* conn, QString sql, QStringList paramNames, QObject* parent = nullptr);

    void close() override;
    void open() override;                 // throws std::runtime_error with the server's message
    void setParam(const QString& name, const QVariant& value) override;
    int rowCount() const override { return int(rows_.size()); }
    void moveTo(int row) override { current_ = row; }
    bool hasField(const QString& name) const override;
    QVariant value(const QString& name) const override;

    bool isOpen() const { return open_; }
    QVariant valueAt(int row, const QString& name) const;
    QVariant param(const QString& name) const;
    int opens = 0;

signals:
    void reset();

private:
    PGconn* conn_;
    QString sql_;
    QStringList names_;
    std::vector<QVariant> values_;
    std::map<QString, int> columns_;      // upper-case name -> column
    std::vector<std::vector<QVariant>> rows_;
    int current_ = -1;
    bool open_ = false;
};

// The text printer of the screen: a character page sent to the raw print queue
// when one is configured, else written to a text file the user names.
class HostTextPrinter : public QObject, public korva::freight::TextPrinterDevice {
    Q_OBJECT
    Q_INTERFACES(korva::freight::TextPrinterDevice)
public:
    using QObject::QObject;
    void setLinesPerInch(int n) override { printer.setLinesPerInch(n); }
    void setDefaultPitch(int cpi) override { printer.setDefaultPitch(cpi); }
    void setLinesPerPage(int n) override { printer.setLinesPerPage(n); }
    void setColumns(int n) override { printer.setColumns(n); }
    void openDocument() override { printer.openDocument(); }
    void newPage() override { printer.newPage(); }
    void print(int line, int column, const QString& text, bool rightAligned, const QString& font) override;
    void closeDocument() override;
    void abandonDocument() override { printer.abandonDocument(); }

    korva::report::TextPrinter printer;
    QString queue;        // raw print queue (KORVA_TEXT_PRINTER_QUEUE; code page KORVA_TEXT_PRINTER_CODEPAGE, CP850 by default)
    QString outputFile;   // file to write (KORVA_TEXT_PRINTER_FILE); asked for when empty and no queue is set
};

// The host's own question for a file to save to (the library's dialog service is not
// the host's to use): empty when the user gives up. A test installs its own answers.
using SaveFileQuestion = std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                                               const QString& filter)>;
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);
// Replaces the question (null: the standard file dialog); returns the previous one.
SaveFileQuestion setSaveFileQuestion(SaveFileQuestion question);

class BillsModel : public QAbstractTableModel {
public:
    BillsModel(HostDataSet* data, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reload();

private:
    HostDataSet* data_;
};

class TF_Fretes_CTRC : public QWidget {
    Q_OBJECT
public:
    explicit TF_Fretes_CTRC(PGconn* conn, QWidget* parent = nullptr);

    // Reopens the list with the filter controls.
    void localiza();

    HostDataSet* Q_Fretes;
    HostDataSet* Q_PropriedadeRural;
    QTableView* DBGrid1;
    HostTextPrinter* RDprint1;
    QCheckBox* cbPendentes;
    QCheckBox* cbImpressos;
    QCheckBox* cbCancelados;
    QComboBox* DBLookupComboBox1;
    QDateEdit* AdrockDateTimeEdit1;
    QDateEdit* AdrockDateTimeEdit2;

protected:
    void showEvent(QShowEvent* e) override;

private:
    BillsModel* model_;
};
