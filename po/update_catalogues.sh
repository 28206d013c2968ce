#!/bin/sh
# Gathers every text to translate into po/quadrel4.pot and merges it into
# each catalogue of po/LINGUAS (a missing one is made from the template).
# Run after changing a text: `cmake --build build -t pot` (or this script).
# With --check it changes nothing and fails when the template lacks a text
# of the sources or holds one they no longer have.
#   the sources:       Tr("text"), Tr("context", "text"), TrNoop("text")
#   form descriptions: Caption and Hint (po/form_texts.py)
#   the desktop entry: Name, GenericName, Comment, Keywords
#   the AppStream metadata: name, summary, description
#   the manual page:   po4a
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find platform ui -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$work/sources"
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr:1 --keyword=Tr:1c,2 \
    --keyword=TrNoop --add-comments=TRANSLATORS: --no-wrap --files-from="$work/sources" \
    --output="$work/code.pot"
python3 po/form_texts.py ui/forms/*.form >"$work/forms.pot"
xgettext --language=Desktop --add-comments --no-wrap \
    --output="$work/desktop.pot" packaging/org.ovrintarvek.Quadrel4.desktop.in
xgettext --add-comments --no-wrap --output="$work/metainfo.pot" \
    packaging/org.ovrintarvek.Quadrel4.metainfo.xml
po4a-updatepo --format man --master packaging/quadrel4.6 --master-charset UTF-8 \
    --po "$work/man.pot" >/dev/null

sed -i -e 's/^#\. type: \(.*\)$/#. The manual page (man 6 quadrel4), \1: keep its markup (B<>, I<>, \\(lq, \\(rq, "\\ ") as it is./' \
    "$work/man.pot"
msgcat --use-first --no-wrap --sort-by-file "$work/code.pot" "$work/forms.pot" \
    "$work/desktop.pot" "$work/metainfo.pot" "$work/man.pot" --output="$work/all.pot"
# The template's header, with the package named and no date (so that only
# a changed text changes the file).
if [ "${1:-}" = --check ]; then
    # Both ways: every text of the sources is in the template, and back.
    msgcmp --use-untranslated po/quadrel4.pot "$work/all.pot" &&
        msgcmp --use-untranslated "$work/all.pot" po/quadrel4.pot
    exit
fi
sed -e '1,5d' -e '6i # The texts of Quadrel 4 to translate, gathered by po/update_catalogues.sh.' \
    -e 's/^"Project-Id-Version: .*/"Project-Id-Version: quadrel4\\n"/' \
    -e 's/^"Content-Type: text\/plain; charset=CHARSET/"Content-Type: text\/plain; charset=UTF-8/' \
    -e '/^"POT-Creation-Date:/d' \
    "$work/all.pot" >po/quadrel4.pot

for language in $(sed -e 's/#.*//' po/LINGUAS); do
    if [ -f "po/$language.po" ]; then
        msgmerge --quiet --update --backup=none --no-wrap --previous "po/$language.po" po/quadrel4.pot
    else
        msginit --no-translator --no-wrap --locale="$language.UTF-8" --input=po/quadrel4.pot \
            --output="po/$language.po"
    fi
done
