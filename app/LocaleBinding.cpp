/*
 * Switches the running application to one interface language: default locale, layout direction,
 * toolkit translator and the engine's UI language. follow() applies the notifier's current code
 * once and then runs apply() again on each codeChanged, so start-up and later changes take the
 * same steps. controlsTranslator carries the installed translator from one call to the next.
 */
#include "LocaleBinding.h"

#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/InterfaceLocale.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QQmlEngine>
#include <QTranslator>

namespace {
// The toolkit's own translations for its controls, swapped with the language.
QTranslator* controlsTranslator = nullptr;
} // namespace

void LocaleBinding::apply(QQmlEngine& engine, const QString& code)
{
    const QLocale locale = InterfaceLocale::forLanguage(code);
    QLocale::setDefault(locale);
    QGuiApplication::setLayoutDirection(AppLanguageNotifier::isRightToLeft(code) ? Qt::RightToLeft
                                                                                 : Qt::LeftToRight);
    // The old translator goes even when the new language loads none, or the controls would keep
    // the former language.
    if (controlsTranslator) {
        QCoreApplication::removeTranslator(controlsTranslator);
        delete controlsTranslator;
        controlsTranslator = nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    if (InterfaceLocale::translatesToolkitControls(code) &&
        translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Released only once loaded; otherwise the unique_ptr frees the translator on return and
        // the pointer stays null.
        controlsTranslator = translator.release();
        QCoreApplication::installTranslator(controlsTranslator);
    }
    // Comes last, so that whatever reacts to the new UI language already finds the locale,
    // direction and translator in place.
    engine.setUiLanguage(code);
}

void LocaleBinding::follow(QQmlEngine& engine)
{
    apply(engine, appLanguageNotifier().code());
    QObject::connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, &engine,
                     [engine = QPointer<QQmlEngine>(&engine)](const QString& code) {
                         if (engine)
                             apply(*engine, code);
                     });
}
