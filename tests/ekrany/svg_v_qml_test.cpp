// Every SVG picture the application's QML names is drawn by our engine: image elements (Image, a
// button's icon) take it as an "image://svg/" address, and ScalableImageWidget by its asset name.
// A picture given to an image element any other way would be drawn by Qt's SVG plugin.
#include "test_dirs.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Literal {
    QString text;
    int line;
    QString element;  // the innermost QML type around it ("" outside any)
    bool poAdresi;    // it follows an "image://svg/" address on its line: a piece of that address
};

// The string literals of a QML file with the type of the object each sits in; comments are
// skipped. Objects are "Type {"; other braces (scripts, JavaScript objects) keep the type around.
QList<Literal> literals(const QString& qml) {
    QList<Literal> found;
    QStringList types;  // one entry per open brace
    QString word;       // the last identifier, while nothing but spaces has come since
    bool wordEnded = false;
    bool poAdresi = false;  // a provider's address began earlier on this line
    int line = 1;
    for (qsizetype i = 0; i < qml.size(); ++i) {
        const QChar c = qml[i];
        if (c == '\n') {
            ++line;
            poAdresi = false;
        }
        if (c == '/' && qml.mid(i, 2) == "//") {
            i = qml.indexOf('\n', i) - 1;
            if (i < 0) break;
            continue;
        }
        if (c == '/' && qml.mid(i, 2) == "/*") {
            const qsizetype end = qml.indexOf("*/", i + 2);
            line += qml.mid(i, end - i).count('\n');
            i = end + 1;
            continue;
        }
        if (c == '"' || c == '\'') {
            QString text;
            for (++i; i < qml.size() && qml[i] != c; ++i) text += qml[i] == '\\' ? qml[++i] : qml[i];
            QString element;
            for (qsizetype t = types.size() - 1; t >= 0 && element.isEmpty(); --t) element = types[t];
            found.append({text, line, element, poAdresi});
            poAdresi = poAdresi || text.startsWith(QLatin1String("image://svg/"));
            word.clear();
            continue;
        }
        if (c.isLetterOrNumber() || c == '_' || c == '.') {
            if (wordEnded) word.clear();
            wordEnded = false;
            word += c;
        } else if (c.isSpace()) {
            wordEnded = true;
        } else if (c == '{') {
            types.append(!word.isEmpty() && word[0].isUpper() ? word : QString());
            word.clear();
        } else if (c == '}') {
            if (!types.isEmpty()) types.removeLast();
            word.clear();
        } else {
            word.clear();
        }
    }
    return found;
}

// Why a literal hands an SVG to Qt's SVG plugin, or "" when it does not.
QString fault(const Literal& literal) {
    static const QRegularExpression address(QStringLiteral("^(qrc:|:/|file:|https?:)"));
    if (literal.poAdresi || literal.text.startsWith(QLatin1String("image://svg/"))) return {};
    if (literal.text.contains(QLatin1String(".svg")) && literal.element != QLatin1String("ScalableImageWidget"))
        return QStringLiteral("an SVG outside ScalableImageWidget without \"image://svg/\"");
    if (address.match(literal.text).hasMatch() && literal.text.contains(QLatin1String("assets/")))
        return QStringLiteral("an asset's address without \"image://svg/\"");
    return {};
}

TEST(SvgVQml, TheScannerFindsWhatAnSvgIsGivenTo) {
    const QList<Literal> found = literals(QStringLiteral(
        "Item {\n  width: 150\n  // \"qrc:/assets/comment.svg\"\n  Image { source: 'qrc:/assets/a.svg' }\n"
        "  ScalableImageWidget { source: cond ? \"assets/b.svg\" : \"\"; onX: { f(\"c.svg\") } }\n"
        "  model: [{ flag: \"assets/d.svg\" }]\n"
        "  Image { source: \"image://svg/assets/e_\" + n + \".svg\" }\n}\n"));
    ASSERT_EQ(found.size(), 7);
    EXPECT_EQ(found[0].text, "qrc:/assets/a.svg");
    EXPECT_EQ(found[0].line, 4);
    EXPECT_EQ(found[0].element, "Image");
    EXPECT_EQ(found[1].element, "ScalableImageWidget");
    EXPECT_EQ(found[3].element, "ScalableImageWidget");  // inside a handler's script
    EXPECT_EQ(found[4].element, "Item");
    EXPECT_TRUE(fault(found[6]).isEmpty());               // the end of a provider's address
    EXPECT_FALSE(fault(found[0]).isEmpty());

    struct Case { QString text; QString element; bool faulty; };
    for (const Case& c : {Case{"image://svg/assets/domik.svg", "Image", false},
                          Case{"assets/domik.svg", "ScalableImageWidget", false},
                          Case{"qrc:/assets/domik.svg", "Image", true},
                          Case{"assets/domik.svg", "Image", true},
                          Case{"qrc:/assets/igry/temy/interface_edu_app_", "Image", true},
                          Case{".svg", "RadioButton", true},
                          Case{"../temy/EkranTem.qml", "Loader", false}})
        EXPECT_EQ(!fault({c.text, 1, c.element, false}).isEmpty(), c.faulty) << c.text.toStdString();
}

TEST(SvgVQml, NoSvgOfTheApplicationGoesThroughQtsPlugin) {
    const QString root = testdirs::sourceDir() + "/src";
    QStringList faults;
    int files = 0;
    for (QDirIterator it(root, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++files;
        for (const Literal& literal : literals(QString::fromUtf8(file.readAll())))
            if (const QString why = fault(literal); !why.isEmpty())
                faults << QStringLiteral("%1:%2: \"%3\": %4").arg(file.fileName().mid(root.size() + 1)).arg(literal.line)
                              .arg(literal.text, why);
    }
    EXPECT_GT(files, 0) << "no QML below " << root.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

}  // namespace
