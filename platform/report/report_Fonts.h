#pragma once
// Report fonts: the faces report layouts name are mapped onto metric-compatible
// free fonts, and symbol-font characters onto Unicode symbols.
#include "report_Page.h"
#include <QCoreApplication>
#include <QFont>
#include <QThread>
#include <vector>

class QTextDocument;

namespace report {

// The installed family used for a face a layout names ("Arial" -> "Liberation Sans").
// Faces not in the table are returned unchanged.
QString MapFontFamily(const QString& family);
// True for the symbol faces whose characters are mapped to Unicode.
bool IsSymbolFont(const QString& family);
// Text of a symbol face in Unicode (Wingdings 0xFC -> U+2714 ...); other text unchanged.
QString MapSymbolText(const QString& family, const QString& text);
// The family that draws mapped symbol characters.
QString SymbolFallbackFamily();

// What is made of a face once and asked for at every text (fonts, metrics).
// Fonts belong to the GUI thread: elsewhere nothing is kept.
template <class T>
class FaceCache {
public:
    const T* Find(const FontSpec& spec) const {
        if (!OnGuiThread()) return nullptr;
        for (auto it = fMade.rbegin(); it != fMade.rend(); ++it)
            if (SameFace(it->first, spec)) return &it->second;
        return nullptr;
    }
    // Whether what is added is kept (on the GUI thread).
    bool Keeps() const { return OnGuiThread(); }
    void Add(const FontSpec& spec, const T& made) {
        if (!OnGuiThread()) return;
        if (fMade.size() >= 64) fMade.erase(fMade.begin());
        fMade.emplace_back(spec, made);
    }

private:
    static bool SameFace(const FontSpec& a, const FontSpec& b) {
        return a.sizePt == b.sizePt && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
            && a.strikeOut == b.strikeOut && a.family == b.family;
    }
    static bool OnGuiThread() {
        const QCoreApplication* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }
    std::vector<std::pair<FontSpec, T>> fMade;
};

// A QFont for a font spec, family mapped, size in points.
QFont MakeFont(const FontSpec& spec);

// Fills Doc with a rich text's HTML set in the face its object names: the face
// and size of the HTML's body (what the text was made on, not chosen for it)
// give way to Face; a run that names a face of its own keeps it.
void SetRichTextHtml(QTextDocument& doc, const QString& html, const FontSpec& face);

} // namespace report
