#pragma once
// Page "Ce&rtificado Sanitário Nacional" of the manifest detail: the manifest's national
// sanitary certificates, each written when it is posted; a row without number is dropped.
#include "platform/db/query.h"
#include <QWidget>
#include <functional>

class QToolButton;

namespace korva::ui {
class DataGrid;
class DBEdit;
}

namespace korva::manifests {

class TF_Romaneio_Detalhe_Certificados : public QWidget {
    Q_OBJECT
public:
    // `gravaMestre` saves the manifest and puts it back in edit; `romaneio` gives its number.
    TF_Romaneio_Detalhe_Certificados(QWidget* parent, std::function<void()> gravaMestre,
                                     std::function<qint64()> romaneio);

    void reabre();                 // at every showing of the detail
    void btn_AdicionaClick();
    void btn_excluirClick();
    void DBGrid2KeyDown(int key);
    // The steps of the detail's save: a current row without number goes, an edited one is posted.
    void gravaPendente();

    db::Query* Q_Certificado;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editando() const;
    void posta();
    void aplica();
    void novaLinha();

    std::function<void()> gravaMestre_;
    std::function<qint64()> romaneio_;
    db::UpdateSql UpdateSQLCertificado;
    ui::DataGrid* DBGrid2;
    ui::DBEdit* edtCSN;
    QToolButton* btn_Adiciona;
    QToolButton* btn_excluir;
};

} // namespace korva::manifests
