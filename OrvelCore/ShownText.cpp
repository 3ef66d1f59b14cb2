#include "ShownText.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>

QString ShownText::oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            [[fallthrough]];
        case u'\n':
        case u'\v':
        case u'\f':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            line += QLatin1Char(' ');
            break;
        default:
            line += text[i];
        }
    }
    return line;
}

QString ShownText::shortened(const QString &text, int characters)
{
    if (text.size() <= characters)
        return text;
    // No line holds more than a few hundred characters, so the rest of a long
    // text is never looked at.
    const qsizetype window = std::max(4096, 8 * characters);
    const QString head = text.left(window);
    const bool whole = head.size() == text.size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    QList<qsizetype> ends;
    while (ends.size() <= characters) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next <= 0)
            break;
        ends.append(next);
    }
    if (whole && ends.size() <= characters)
        return text;
    // Room for the ellipsis; at the window's edge the last one may be part of a character.
    const qsizetype kept = std::min<qsizetype>(characters - 1, whole ? ends.size() : ends.size() - 1);
    return text.left(kept > 0 ? ends[kept - 1] : 0) + QChar(0x2026);
}
