#pragma once

#include <QTranslator>

// Qt's own texts in Chinese (the buttons and labels of the file and print dialogs, the edit fields'
// context menus), from the translations Debian installs for Qt. Installed on the application
// while the object lives; without the translations Qt's texts stay English.
class QtTranslations {
  public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    bool Loaded() const { return m_loaded; }

  private:
    QTranslator m_translator;
    bool m_loaded = false;
};
