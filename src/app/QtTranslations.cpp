/*
 * Loads Qt's Chinese qtbase texts and installs them; the destructor removes them only if both
 * steps succeeded.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtTranslations::QtTranslations() {
    m_loaded = m_translator.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
               QCoreApplication::installTranslator(&m_translator);
}

QtTranslations::~QtTranslations() {
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}
