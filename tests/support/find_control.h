#pragma once
// Finds a form's control by its objectName, as users and the screens' code name them.
// A missing control fails the test at once with its name instead of crashing on null.
#include <QObject>
#include <QString>
#include <stdexcept>

namespace korva::test {

template <typename T = QWidget>
T* control(const QObject* root, const QString& name)
{
    T* found = root ? root->findChild<T*>(name) : nullptr;
    if (!found)
        throw std::runtime_error("control not found: " + name.toStdString());
    return found;
}

template <typename T = QWidget>
T* control(const QObject* root, const char* name)
{
    return control<T>(root, QString::fromLatin1(name));
}

// The same through an owning smart pointer (FormPtr, unique_ptr, QPointer...).
template <typename T = QWidget, typename Ptr>
    requires requires(const Ptr& p) { static_cast<const QObject*>(p.get()); }
T* control(const Ptr& owner, const QString& name)
{
    return control<T>(static_cast<const QObject*>(owner.get()), name);
}

template <typename T = QWidget, typename Ptr>
    requires requires(const Ptr& p) { static_cast<const QObject*>(p.get()); }
T* control(const Ptr& owner, const char* name)
{
    return control<T>(static_cast<const QObject*>(owner.get()), QString::fromLatin1(name));
}

// True when the control exists (for tests that check a control is absent).
template <typename T = QWidget>
bool hasControl(const QObject* root, const QString& name)
{
    return root && root->findChild<T*>(name) != nullptr;
}

} // namespace korva::test
