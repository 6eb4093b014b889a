#pragma once
// What the window says in words: the texts of the text items a child can see, and those of them
// that are in Ukrainian once a collection's own words are taken out (an English interface shows
// the collections in their own language, and nothing else in Ukrainian).
#include <QQuickWindow>
#include <QStringList>

namespace zhurnal {

// The text of every text item (Text, read-only TextInput and TextEdit; popups too) that is
// visible and not clipped away by an item around it. What is typed into a field is left out.
QStringList vydymiTeksty(QQuickWindow* window);

// The texts among `teksty` that still hold a Cyrillic letter once every piece of `zmist` is taken
// out of them. Ukrainian's own name ("Українська", where the languages are offered) is no
// Ukrainian interface text.
QStringList zKyrylyceyu(const QStringList& teksty, const QStringList& zmist);

}  // namespace zhurnal
