/*
 * As an application-wide event filter while alive, it appends the m_staticText label text of each
 * CCopyFileDlg to labels whenever one is shown.
 */
#pragma once

#include "maintenance/CopyFileDlg.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>

// Records the label of every copy dialog shown while it lives.
class CopyDialogWatcher : public QObject {
  public:
    CopyDialogWatcher() { qApp->installEventFilter(this); }
    ~CopyDialogWatcher() override { qApp->removeEventFilter(this); }

    QStringList labels;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<CCopyFileDlg*>(object))
                labels.append(dialog->findChild<QLabel*>("m_staticText")->text());
        // Returning false lets every event reach its object unchanged.
        return false;
    }
};
