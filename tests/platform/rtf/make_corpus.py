#!/usr/bin/env python3
# Makes the RTF corpus of this folder: documents written by LibreOffice (from
# flat OpenDocument sources, directly and through .docx and .doc) and by
# AbiWord (from its own format and from HTML), and hand-made documents in the
# shape Word and WordPad write.  Each NAME.rtf gets NAME.txt beside it,
# LibreOffice's text export of it, which the test compares with what the
# reader reads.  Needs soffice and abiword; run it from anywhere:
#   python3 tests/platform/rtf/make_corpus.py
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

here = os.path.dirname(os.path.abspath(__file__))
work = tempfile.mkdtemp(prefix='rtf-corpus-')
profile = os.path.join(work, 'profile')

# ---- LibreOffice: flat OpenDocument sources -------------------------------------------------------
ODT_HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph"><style:text-properties style:font-name="DejaVu Sans" fo:language="{lang}" fo:country="{country}"/></style:default-style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="PB" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/></style:style>
 <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/><style:header-style/><style:footer-style/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="pm1">
  <style:header><text:p>{header}</text:p></style:header>
  <style:footer><text:p>{footer}</text:p></style:footer>
 </style:master-page>
</office:master-styles>
<office:body><office:text>
'''
ODT_TAIL = '</office:text></office:body></office:document>\n'

def odt_p(t, style=None):
    s = f' text:style-name="{style}"' if style else ''
    return f'<text:p{s}>{t}</text:p>\n'

def odt_list(items, numbered=False):
    # A list with bullets or numbers, from a list style of its own.
    name = 'LN' if numbered else 'LB'
    out = f'<text:list text:style-name="{name}">'
    for i in items:
        out += f'<text:list-item><text:p>{i}</text:p></text:list-item>'
    return out + '</text:list>\n'

ODT_LISTSTYLES = '''<text:list-style style:name="LB"><text:list-level-style-bullet text:level="1" text:bullet-char="•"/></text:list-style>
<text:list-style style:name="LN"><text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1"/></text:list-style>
'''

def odt_table(rows):
    n = len(rows[0])
    out = '<table:table table:name="T1">' + f'<table:table-column table:number-columns-repeated="{n}"/>'
    for r in rows:
        out += '<table:table-row>' + ''.join(
            f'<table:table-cell office:value-type="string"><text:p>{c}</text:p></table:table-cell>' for c in r
        ) + '</table:table-row>'
    return out + '</table:table>\n'

def odt_note(body, n=1):
    return (f'<text:note text:id="ftn{n}" text:note-class="footnote"><text:note-citation>{n}</text:note-citation>'
            f'<text:note-body><text:p>{body}</text:p></text:note-body></text:note>')

def odt_link(url, t):
    return f'<text:a xlink:type="simple" xlink:href="{url}">{t}</text:a>'

def odt_doc(name, lang, country, header, footer, body):
    h = ODT_HEAD.replace('{lang}', lang).replace('{country}', country).replace('{header}', header).replace('{footer}', footer)
    h = h.replace('</office:automatic-styles>', ODT_LISTSTYLES + '</office:automatic-styles>')
    open(os.path.join(work, name), 'w', encoding='utf-8').write(h + body + ODT_TAIL)

odt_doc('latin.fodt', 'fr', 'FR', 'En-tête du document', 'Pied de page',
    odt_p('Le cœur de l’été : déjà « naïf » et Ærøskøbing.')
    + odt_p('Größe und Übermaß' + odt_note('Une note de bas de page.') + ' sind ähnlich; Příliš žluťoučký kůň.')
    + odt_list(['Première ligne', 'Deuxième ligne'])
    + odt_list(['Un', 'Deux'], numbered=True)
    + odt_table([['Nom', 'Ville'], ['Zoë', 'Brno']])
    + odt_p('Voir ' + odt_link('https://example.org/', 'le site') + ' ici.')
    + odt_p('Après le saut de page.', 'PB')
    + odt_p('Ligne un<text:line-break/>ligne deux<text:tab/>fin.'))

odt_doc('cyrillic.fodt', 'ru', 'RU', 'Верхний колонтитул', 'Нижний колонтитул',
    odt_p('Съешь же ещё этих мягких французских булок.')
    + odt_p('Да, выпей чаю' + odt_note('Сноска внизу.') + ' — и всё.')
    + odt_list(['Первый', 'Второй'])
    + odt_table([['Город', 'Река'], ['Киев', 'Днепр']])
    + odt_p('Ссылка: ' + odt_link('https://example.org/ru', 'сайт') + '.')
    + odt_p('Новая страница.', 'PB'))

odt_doc('greek.fodt', 'el', 'GR', 'Κεφαλίδα', 'Υποσέλιδο',
    odt_p('Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.')
    + odt_p('Γειά σου κόσμε' + odt_note('Υποσημείωση.') + ' και πάλι.')
    + odt_list(['Ένα', 'Δύο'], numbered=True)
    + odt_table([['Α', 'Β'], ['Γ', 'Δ']])
    + odt_p('Τέλος.', 'PB'))

odt_doc('cjk.fodt', 'ja', 'JP', 'ヘッダー', 'フッター',
    odt_p('日本語の文章です。中文句子。')
    + odt_p('English line with 漢字' + odt_note('脚注です。') + ' inside.')
    + odt_list(['一つ目', '二つ目'])
    + odt_table([['東京', '大阪'], ['北京', '上海']])
    + odt_p('次のページ。', 'PB'))

# ---- AbiWord: its own format, and HTML ------------------------------------------------------------
ABW_HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<abiword template="false" xmlns="http://www.abisource.com/awml.dtd" xmlns:xlink="http://www.w3.org/1999/xlink" version="3.0.5" fileformat="1.1" xml:space="preserve" props="lang:{lang}">
<section header="9" footer="10">
'''

def abw_p(t): return f'<p style="Normal">{t}</p>\n'
def abw_table(rows):
    out = '<table>'
    for r, row in enumerate(rows):
        for c, cell in enumerate(row):
            out += f'<cell props="bot-attach:{r+1}; left-attach:{c}; right-attach:{c+1}; top-attach:{r}"><p style="Normal">{cell}</p></cell>'
    return out + '</table>\n'
def abw_note(t): return f'<field footnote-id="0" type="footnote_ref" props="text-position:superscript"></field><foot footnote-id="0"><p style="Footnote"><field type="footnote_anchor" footnote-id="0"></field>\t{t}</p></foot>'
def abw_link(u, t): return f'<a xlink:href="{u}">{t}</a>'
ABW_PB = '<p><pbr/></p>\n'

def abw_doc(name, lang, header, footer, body):
    out = ABW_HEAD.replace('{lang}', lang) + body + '</section>\n'
    out += f'<section id="9" type="header"><p style="Normal">{header}</p></section>\n'
    out += f'<section id="10" type="footer"><p style="Normal">{footer}</p></section>\n</abiword>\n'
    open(os.path.join(work, name), 'w', encoding='utf-8').write(out)

abw_doc('latin.abw', 'fr-FR', 'En-tête', 'Pied de page',
    abw_p('Où êtes-vous, garçon ? À côté de l’église.')
    + abw_p('Žluťoučký kůň' + abw_note('Poznámka pod čarou.') + ' pěl ďábelské ódy.')
    + abw_table([['Straße', 'Köln'], ['Måne', 'Øre']])
    + abw_p('Siehe ' + abw_link('https://example.org/', 'die Seite') + ' hier.')
    + ABW_PB + abw_p('Nach dem Seitenumbruch.')
    + abw_p('Zeile eins<br/>Zeile zwei.'))

abw_doc('cyrillic.abw', 'ru-RU', 'Колонтитул', 'Подвал',
    abw_p('Широкая электрификация южных губерний даст мощный толчок.')
    + abw_p('Текст со сноской' + abw_note('Это сноска.') + ' продолжается.')
    + abw_table([['Юг', 'Север'], ['Ёж', 'Щи']])
    + abw_p('См. ' + abw_link('https://example.org/', 'ссылку') + ' тут.')
    + ABW_PB + abw_p('После разрыва.'))

abw_doc('greek-cjk.abw', 'el-GR', 'Κεφαλίδα', 'Υποσέλιδο',
    abw_p('Ταχίστη αλώπηξ βαφής ψημένη γη.')
    + abw_p('Σημείωση' + abw_note('Κείμενο σημείωσης.') + ' εδώ.')
    + abw_table([['一', '二'], ['三', '四']])
    + abw_p('漢字とかな、한국어 문장.')
    + ABW_PB + abw_p('Τέλος.'))


# AbiWord writes list labels of its own lists only for documents it read from
# HTML (from its own format in a conversion without a window it puts each
# item inside its label's group, where no reader sees it).
open(os.path.join(work, 'lists.html'), 'w', encoding='utf-8').write('''<html><head><meta charset="utf-8"></head><body>
<p>Einkaufsliste für Čtvrtek:</p><ul><li>Äpfel und Birnen</li><li>Milch</li></ul><p>Шаги:</p><ol><li>Открыть</li><li>Закрыть</li></ol>
<table border="1"><tr><td>Α</td><td>Β</td></tr><tr><td>中</td><td>文</td></tr></table><p>Mehr unter <a href="https://example.org/">diesem Link</a>.</p></body></html>
''')

# ---- Word and WordPad: hand-made in their shape ----------------------------------------------------
def hexes(text, codec):
    return ''.join(c if ord(c) < 0x80 else ''.join("\\'%02x" % b for b in c.encode(codec)) for c in text)

def w(name, body):
    data = body.encode('latin-1') if isinstance(body, str) else body
    open(os.path.join(here, name), 'wb').write(data)

WORD_HEAD = r'''{\rtf1\ansi\ansicpg1252\uc1\deff0\stshfdbch0\stshfloch0\stshfhich0\stshfbi0\deflang1033\deflangfe1033{\fonttbl{\f0\froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}
{\f1\fswiss\fcharset0\fprq2{\*\panose 020b0604020202020204}Arial;}{\f3\froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}}
{\colortbl;\red0\green0\blue0;\red0\green0\blue255;}
{\stylesheet{\ql \li0\ri0\widctlpar\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 \snext0 Normal;}{\*\cs10 \additive \ssemihidden Default Paragraph Font;}
{\s15\ql \li0\ri0\widctlpar\tqc\tx4320\tqr\tx8640\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 \sbasedon0 \snext15 header;}
{\s16\ql \li0\ri0\widctlpar\tqc\tx4320\tqr\tx8640\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 \sbasedon0 \snext16 footer;}
{\*\cs17 \additive \ul\cf2 \sbasedon10 Hyperlink;}{\s18\ql \li0\ri0\widctlpar\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs20\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 \sbasedon0 \snext18 footnote text;}{\*\cs19 \additive \super \sbasedon10 footnote reference;}}
'''
P = r'\pard\plain \ql \li0\ri0\widctlpar\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 '

w('word-lists.rtf', WORD_HEAD + r'''{\*\listtable{\list\listtemplateid-1\listhybrid{\listlevel\levelnfc23\levelnfcn23\leveljc0\leveljcn0\levelfollow0\levelstartat1\levelspace0\levelindent0{\leveltext\leveltemplateid67698689\'01\u-3913 ?;}{\levelnumbers;}\f3\fbias0 \fi-360\li720\jclisttab\tx720\lin720 }{\listname ;}\listid1}
{\list\listtemplateid-2\listhybrid{\listlevel\levelnfc0\levelnfcn0\leveljc0\leveljcn0\levelfollow0\levelstartat1\levelspace0\levelindent0{\leveltext\leveltemplateid67698703\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720\jclisttab\tx720\lin720 }{\listname ;}\listid2}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}{\listoverride\listid2\listoverridecount0\ls2}}
{\info{\title Shopping}{\author Someone}{\operator Someone}{\creatim\yr2004\mo3\dy8\hr10\min2}}
\widowctrl\ftnbj\aenddoc\noxlattoyen\expshrtn\noultrlspc\dntblnsbdb\nospaceforul\formshade\horzdoc\dgmargin\dghspace180\dgvspace180\dghorigin1800\dgvorigin1440\dghshow1\dgvshow1
\jexpand\viewkind1\viewscale100\pgbrdrhead\pgbrdrfoot\splytwnine\ftnlytwnine\htmautsp\nolnhtadjtbl\useltbaln\alntblind\lytcalctblwd\lyttblrtgr\lnbrkrule\fet0\sectd \linex0\endnhere\sectlinegrid360\sectdefaultcl\sftnbj
{\header \pard\plain \s15\ql \li0\ri0\widctlpar\tqc\tx4320\tqr\tx8640\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 {Shopping notes \endash  page }{\field{\*\fldinst { PAGE }}{\fldrslt {\lang1024\langfe1024\noproof 1}}}{\par }}
{\footer \pard\plain \s16\ql \li0\ri0\widctlpar\tqc\tx4320\tqr\tx8640\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 {Printed on recycled paper\par }}
{\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang {\pntxta .}}{\*\pnseclvl2\pnucltr\pnstart1\pnindent720\pnhang {\pntxta .}}
''' + P + r'''{Things to buy:\par }
{\listtext\pard\plain \f3\fs24\lang1033\langfe1033\langnp1033\langfenp1033 \loch\af3\dbch\af0\hich\f3 \'b7\tab}\pard \ql \fi-360\li720\ri0\widctlpar\jclisttab\tx720\aspalpha\aspnum\faauto\ls1\adjustright\rin0\lin720\itap0 {Bread and butter\par }
{\listtext\pard\plain \f3\fs24\lang1033\langfe1033\langnp1033\langfenp1033 \loch\af3\dbch\af0\hich\f3 \'b7\tab}{Caf\'e9 au lait\par }
''' + P + r'''{Steps:\par }
{\listtext\pard\plain \fs24\lang1033\langfe1033\langnp1033\langfenp1033 1.\tab}\pard \ql \fi-360\li720\ri0\widctlpar\jclisttab\tx720\aspalpha\aspnum\faauto\ls2\adjustright\rin0\lin720\itap0 {Open the door\par }
{\listtext\pard\plain \fs24\lang1033\langfe1033\langnp1033\langfenp1033 2.\tab}{Close it again\par }
''' + P + r'''{Old-style list:\par }
{\pntext\pard\plain\f3\fs24 \'b7\tab}\pard \ql \fi-360\li720\ri0\widctlpar{\*\pn \pnlvlblt\ilvl0\ls0\pnrnot0\pnf3\pnindent360\pnhang {\pntxtb \'b7}}{First point\par }
{\pntext\pard\plain\f3\fs24 \'b7\tab}{Second point\par }
''' + P + r'''{A bullet in the text: x {\f3 \'b7} y, Greek in Symbol: {\f3 abg}.\par }
}
''')

w('word-fields.rtf', WORD_HEAD + r'''{\info{\title Fields}}\widowctrl\ftnbj\aenddoc\ftnrstcont\ftnnar\fet0
{\*\ftnsep \pard\plain \fs24 {\chftnsep \par }}{\*\ftnsepc \pard\plain \fs24 {\chftnsepc \par }}
\sectd \linex0\endnhere\sectlinegrid360\sectdefaultcl\sftnbj
''' + P + r'''{The index entry}{\xe {\v index entry}}{ and a contents entry}{\tc Chapter one}{ stay out of the text.\par }
{See }{\field{\*\fldinst { HYPERLINK "http://www.example.com/" }{{\*\datafield 00d0c9ea79f9bace118c8200aa004ba90b0200000017000000}}}{\fldrslt {\cs17\ul\cf2 our web page}}}{ for more.\par }
{An old field: }{\field{\fldinst HYPERLINK "http://example.net/"}{\fldrslt the other page}}{.\par }
{Text with a note}{\cs19\super \chftn }{\footnote \pard\plain \s18\ql \li0\ri0\widctlpar\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs20\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 {\cs19\super \chftn } {The note, written at the foot of the page.}}{ goes on here.\par }
{First page ends here.\par }''' + P + r'''{\page Second page, then a section break.\par }\sect \sectd \sbknone\linex0\cols2\endnhere\sectlinegrid360\sectdefaultcl\sftnbj
''' + P + r'''{Second section\line with a line break and a column}{\column break.\par }
}
''')

w('word-tables.rtf', WORD_HEAD + r'''\widowctrl\ftnbj\aenddoc\fet0\sectd \linex0\endnhere\sectlinegrid360\sectdefaultcl\sftnbj
''' + P + r'''{Before the tables.\par }
\trowd \trgaph108\trleft-108\trbrdrt\brdrs\brdrw10 \trbrdrl\brdrs\brdrw10 \trbrdrb\brdrs\brdrw10 \trbrdrr\brdrs\brdrw10 \cellx2000\cellx4000\cellx6000\pard\plain \intbl\fs24 {Name\cell Town\cell Country\cell }\pard \intbl {\row }
\trowd \trgaph108\trleft-108\cellx2000\cellx4000\cellx6000\pard\plain \intbl\fs24 {Ann\cell Lyon\cell \cell }\pard \intbl {\row }
\pard\plain \fs24 {Between the tables.\par }
\trowd \irow0\irowband0\ts11\trgaph108\trleft-108\trftsWidth1\trftsWidthB3\trftsWidthA3\trpaddl108\trpaddr108\trpaddfl3\trpaddft3\trpaddfb3\trpaddfr3\tblrsid1\tbllkhdrrows\tbllkhdrcols\tblind0\tblindtype3 \clvertalt\clbrdrt\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4428\clshdrawnil \cellx4320\clvertalt\cltxlrtb\clftsWidth3\clwWidth4428\clshdrawnil \cellx8748
\pard\plain \ql \li0\ri0\widctlpar\intbl\aspalpha\aspnum\faauto\adjustright\rin0\lin0 \fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 {First line\par second line\cell }
\pard\plain \ql \li0\ri0\widctlpar\intbl\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap2 \fs24 {Inner one\nestcell{\nonesttables  }Inner two\nestcell }
\pard\plain \ql \li0\ri0\widctlpar\intbl\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap2 \fs24 {{\*\nesttableprops\trowd \irow0\irowband0\lastrow \ts11\trgaph108\trleft0 \clvertalt\cltxlrtb\clftsWidth3\clwWidth2000\clshdrawnil \cellx2000\clvertalt\cltxlrtb\clftsWidth3\clwWidth2000\clshdrawnil \cellx4000\nestrow}{\nonesttables \par }}
\pard\plain \ql \li0\ri0\widctlpar\intbl\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap1 \fs24 {\cell }
\pard\plain \ql \li0\ri0\widctlpar\intbl\aspalpha\aspnum\faauto\adjustright\rin0\lin0 \fs24 {\trowd \irow0\irowband0\lastrow \ts11\trgaph108\trleft-108\trftsWidth1\tblind0\tblindtype3 \clvertalt\cltxlrtb\clftsWidth3\clwWidth4428\clshdrawnil \cellx4320\clvertalt\cltxlrtb\clftsWidth3\clwWidth4428\clshdrawnil \cellx8748\row }
\pard\plain \ql \li0\ri0\widctlpar\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24 {After the tables.\par }
}
''')

ru = lambda s: hexes(s, 'cp1251')
w('word-cyrillic.rtf', r'''{\rtf1\ansi\ansicpg1251\uc1\deff0\stshfdbch0\stshfloch0\stshfhich0\stshfbi0\deflang1049\deflangfe1049{\fonttbl{\f0\froman\fcharset204\fprq2{\*\panose 02020603050405020304}Times New Roman;}
{\f1\fswiss\fcharset204\fprq2{\*\panose 020b0604020202020204}Arial;}{\f38\froman\fcharset0\fprq2 Times New Roman;}{\f40\froman\fcharset238\fprq2 Times New Roman CE;}
{\f41\froman\fcharset161\fprq2 Times New Roman Greek;}{\f42\froman\fcharset162\fprq2 Times New Roman Tur;}{\f45\froman\fcharset186\fprq2 Times New Roman Baltic;}}
{\colortbl;\red0\green0\blue0;}{\stylesheet{\ql \li0\ri0\widctlpar\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 \snext0 Normal;}}
{\info{\title ''' + ru('Письмо') + r'''}{\author ''' + ru('Иван') + r'''}}\widowctrl\ftnbj\aenddoc\fet0\sectd \linex0\endnhere\sectlinegrid360\sectdefaultcl\sftnbj
{\header \pard\plain \ql \fs24 {''' + ru('Верхний колонтитул') + r'''\par }}
\pard\plain \ql \li0\ri0\widctlpar\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 {''' + ru('Здравствуй, мир! Съешь же ещё этих мягких французских булок.') + r'''\par }
{''' + ru('Шрифт по умолчанию тоже кириллический: ') + r'''}{\f1 ''' + ru('Жёлтый ёж.') + r'''\par }
{\f38\lang1036 ''' + hexes('Café crème, naïve façade.', 'cp1252') + r'''\par }
{\f40\lang1029 ''' + hexes('Příliš žluťoučký kůň úpěl ďábelské ódy.', 'cp1250') + r'''\par }
{\f41\lang1032 ''' + hexes('Γειά σου κόσμε.', 'cp1253') + r'''\par }
{\f42\lang1055 ''' + hexes('Ağaç gölge ışık şeker.', 'cp1254') + r'''\par }
{\f45\lang1063 ''' + hexes('Ąžuolas ir ėglis.', 'cp1257') + r'''\par }
}
''')

w('word-codepages.rtf', r'''{\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fswiss\fcharset177 Arial;}{\f2\fswiss\fcharset178 Arial;}{\f3\fswiss\fcharset222 Tahoma;}
{\f4\fswiss\fcharset163 Arial;}{\f5\fnil\fcharset128 MS Gothic;}{\f6\fnil\fcharset1 Arial;}{\f7\fnil\cpg1251 Arial;}}
\viewkind4\uc1\pard\f0\fs20 Line by line:\par
\ltrpar\f1\rtlpar ''' + hexes('שלום עולם', 'cp1255') + r'''\par
\f2 ''' + hexes('مرحبا بالعالم', 'cp1256') + r'''\par
\ltrpar\f3 ''' + hexes('สวัสดีครับ', 'cp874') + r'''\par
\f4 ''' + hexes('Ti\u00ea\u0301ng Vi\u00ea\u0323t', 'cp1258') + r'''\par
\f5 ''' + hexes('日本語のテキスト', 'cp932') + r'''\par
\f6 ''' + hexes('Default set: Ä', 'cp1252') + r'''\par
\f7 ''' + hexes('Кодовая страница', 'cp1251') + r'''\par
}
''')

w('wordpad.rtf', r'''{\rtf1\ansi\ansicpg1251\deff0\nouicompat\deflang1049{\fonttbl{\f0\fnil\fcharset204 Calibri;}{\f1\fnil\fcharset2 Symbol;}{\f2\fnil\fcharset0 Calibri;}}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\f0\fs22\lang1049 ''' + ru('Список:') + r'''\par

\pard{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}}\fi-360\li720\sa200\sl276\slmult1 ''' + ru('молоко') + r'''\par
{\pntext\f1\'b7\tab}''' + ru('хлеб') + r'''\par

\pard{\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}}
\fi-360\li720\sa200\sl276\slmult1 ''' + ru('первый') + r'''\par
{\pntext\f0 2.\tab}''' + ru('второй') + r'''\par

\pard\sa200\sl276\slmult1\f2\lang1033 English and \f0\lang1049 ''' + ru('русский') + r''' \u8212? ''' + ru('вместе.') + r'''\par
}
''')

# A picture as binary data whose bytes look like groups, words and text.
def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 0, 0, 0, 0))
       + png_chunk(b'tEXt', b'Comment\x00}}{\\par Not text}{\\u1488?')
       + png_chunk(b'IDAT', zlib.compress(b'\x00\x7b')) + png_chunk(b'IEND', b''))
w('word-bin.rtf', b'{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n'
  b'\\pard\\plain\\f0\\fs24 Before the picture.\\par\n'
  b'{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}\\picscalex100\\picscaley100'
  b'\\picw26\\pich26\\picwgoal15\\pichgoal15\\pngblip\\bin%d ' % len(png) + png + b'}}'
  b'\\par\nAfter the picture.\\par\n}\n')


# ---- conversions ----------------------------------------------------------------------------------

def soffice(*args):
    subprocess.run(['soffice', '-env:UserInstallation=file://' + profile, '--headless', *args],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def lo_rtf(source, fixture, via=None):
    """LibreOffice's RTF of a flat OpenDocument source, directly or saved first as .docx or .doc."""
    out = tempfile.mkdtemp(dir=work)
    path = os.path.join(work, source)
    if via:
        soffice('--convert-to', via, '--outdir', out, path)
        path = os.path.join(out, os.path.splitext(source)[0] + '.' + via)
        out = tempfile.mkdtemp(dir=work)
    soffice('--convert-to', 'rtf', '--outdir', out, path)
    shutil.copy(os.path.join(out, os.path.splitext(source)[0] + '.rtf'), os.path.join(here, fixture))

def abiword_rtf(source, fixture):
    subprocess.run(['abiword', '--to=rtf', '-o', os.path.join(here, fixture), os.path.join(work, source)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

lo_rtf('latin.fodt', 'lo-latin.rtf')
lo_rtf('cyrillic.fodt', 'lo-docx-cyrillic.rtf', via='docx')
lo_rtf('greek.fodt', 'lo-doc-greek.rtf', via='doc')
lo_rtf('cjk.fodt', 'lo-cjk.rtf')
abiword_rtf('latin.abw', 'abiword-latin.rtf')
abiword_rtf('cyrillic.abw', 'abiword-cyrillic.rtf')
abiword_rtf('greek-cjk.abw', 'abiword-greek-cjk.rtf')
abiword_rtf('lists.html', 'abiword-lists.rtf')

# The expected texts: LibreOffice's export of each fixture, as UTF-8.
fixtures = sorted(f for f in os.listdir(here) if f.endswith('.rtf'))
soffice('--convert-to', 'txt:Text (encoded):UTF8', '--outdir', here, *[os.path.join(here, f) for f in fixtures])
shutil.rmtree(work)
