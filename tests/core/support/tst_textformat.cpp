/*
 * Fills printf-like patterns with a list of values under a named locale and compares the whole
 * result. The arguments travel as QVariant, so the conversion in the pattern, not the type of the
 * value, decides how a number is written. Placeholders that cannot be filled have to come through
 * unchanged.
 */
#include "support/TextFormat.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_textformat {

class TextFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFillPlaceholders_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        QTest::newRow("object") << "Für %@" << QVariantList { u"Laufen"_s } << "de_DE"
                                << "Für Laufen";
        QTest::newRow("long long") << "%lld Min." << QVariantList { 45 } << "de_DE"
                                   << "45 Min.";
        // The value arrives as a double, yet %lld has to write it without a decimal part.
        QTest::newRow("javascript number as integer") << "%lld Min." << QVariantList { 45.0 } << "de_DE"
                                                      << "45 Min.";
        // Rounding or flooring -2.7 would both give -3; cutting gives -2.
        QTest::newRow("fraction cut towards zero") << "%d" << QVariantList { -2.7 } << "en_US"
                                                   << "-2";
        QTest::newRow("no digit grouping") << "%lld" << QVariantList { 1500000 } << "de_DE"
                                           << "1500000";
        // The apostrophe asks for the separators of the locale, so 1999000 gets points in German
        // and commas in English. Without it, as in the row above, even a German number stays in
        // one piece.
        QTest::newRow("digits grouped on request in German") << "%'lld" << QVariantList { 1999000 } << "de_DE"
                                                             << "1.999.000";
        QTest::newRow("digits grouped on request in English") << "%'lld" << QVariantList { 1999000 } << "en_US"
                                                              << "1,999,000";
        QTest::newRow("grouping leaves short numbers") << "+%'lld" << QVariantList { 999 } << "de_DE"
                                                       << "+999";
        QTest::newRow("two in a row") << "%lld Std. %lld Min." << QVariantList { 1, 30 } << "de_DE"
                                      << "1 Std. 30 Min.";
        // Positions count from 1, so a pattern can use the values in another order than the list
        // has them.
        QTest::newRow("positional") << "%2$@ vor %1$@" << QVariantList { u"A"_s, u"B"_s } << "de_DE"
                                    << "B vor A";
        QTest::newRow("positional integer") << "%2$lld/%1$lld" << QVariantList { 3, 7 } << "de_DE"
                                            << "7/3";
        QTest::newRow("decimal comma in German") << "%.1f h" << QVariantList { 1.5 } << "de_DE"
                                                 << "1,5 h";
        QTest::newRow("decimal point in English") << "%.1f h" << QVariantList { 1.5 } << "en_US"
                                                  << "1.5 h";
        QTest::newRow("number as object in German") << "%@" << QVariantList { 2.25 } << "de_DE"
                                                    << "2,25";
        QTest::newRow("zero padded") << "%02d:%02d" << QVariantList { 7, 5 } << "de_DE"
                                     << "07:05";
        // A doubled percent sign prints one sign and uses up no argument.
        QTest::newRow("percent sign") << "%lld %%" << QVariantList { 40 } << "de_DE"
                                      << "40 %";
        // The first placeholder takes the one value; the second finds none and stays readable in
        // the text.
        QTest::newRow("missing argument stays") << "%@ und %@" << QVariantList { u"A"_s } << "de_DE"
                                                << "A und %@";
        // The argument is there but k is no known conversion, so percent sign and letter are both
        // kept.
        QTest::newRow("unknown conversion stays") << "100%k" << QVariantList { 1 } << "de_DE"
                                                  << "100%k";
        QTest::newRow("trailing percent stays") << "50%" << QVariantList { 1 } << "de_DE"
                                                << "50%";
        // Position 0 names no argument, as counting begins at 1.
        QTest::newRow("position zero stays") << "%0$@" << QVariantList { u"A"_s } << "de_DE"
                                             << "%0$@";
    }

    void shouldFillPlaceholders()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, locale);
        QFETCH(QString, expected);

        // The locale is passed in, so the result does not depend on the settings of the machine
        // running the test.
        QCOMPARE(TextFormat::fill(format, arguments, QLocale(locale)), expected);
    }
};

} // namespace tst_textformat

QTEST_GUILESS_MAIN(tst_textformat::TextFormatTest)
#include "tst_textformat.moc"
