#pragma once
// Small builders of the order detail's widgets, shared by the files that lay out its parts.
#include "platform/ui/data_controls.h"
#include <QHBoxLayout>
#include <QPalette>
#include <QToolButton>

namespace korva::orders::detalhe {

// A data edit named for code and tests, bound to a field of the data source.
inline ui::DBEdit* edit(QWidget* parent, const char* name, ui::DataSource* ds, const char* field, int width = 0)
{
    auto* e = new ui::DBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->bind(ds, QString::fromLatin1(field));
    if (width)
        e->setMaximumWidth(width);
    return e;
}

// A read-only description beside a code field ("desc_" and the field's name).
inline ui::DBEdit* descricao(QWidget* parent, ui::DataSource* ds, const char* field)
{
    auto* e = edit(parent, field, ds, field);
    e->setDataReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setObjectName(QStringLiteral("desc_") + QString::fromLatin1(field));
    return e;
}

inline QToolButton* searchButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    return b;
}

// A code field with its search button and its description, on one line.
inline QHBoxLayout* linhaCodigo(QWidget* parent, ui::DataSource* ds, const char* nomeEdit, const char* campo, ui::DBEdit*& e,
                                const char* nomeBotao, QToolButton*& botao, const char* campoDescricao)
{
    auto* l = new QHBoxLayout;
    e = edit(parent, nomeEdit, ds, campo, 100);
    botao = searchButton(parent, nomeBotao);
    l->addWidget(e);
    l->addWidget(botao);
    l->addWidget(descricao(parent, ds, campoDescricao), 1);
    return l;
}

// Background of an edit: the button-face colour when it is locked, white otherwise.
inline void setGrey(QWidget* w, bool grey)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, grey ? w->palette().color(QPalette::Button) : QColor(Qt::white));
    w->setPalette(pal);
}

} // namespace korva::orders::detalhe
