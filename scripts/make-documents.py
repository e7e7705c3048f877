# Generates the six bundled documents (light and dark) as RTF into resources/documents/.
import os
docs = {
"Klavolo_license": [
("h", "Klavolo License Agreement"),
("p", "Klavolo is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version."),
("p", "Klavolo is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License for more details."),
("p", "You should have received a copy of the GNU General Public License along with Klavolo. If not, see https://www.gnu.org/licenses/gpl-3.0.html."),
("b", "In short"),
("p", "\u2022 You may use Klavolo for any purpose, at home, at school or at work, free of charge."),
("p", "\u2022 You may study how it works, change it and share copies, changed or not, as long as you pass on the same freedoms under the same licence and make the source code available."),
("p", "\u2022 Klavolo keeps your settings, your typing statistics and the texts you import on your own computer. It sends nothing about you anywhere; it only goes online when you ask it to check for updates or to open a web page."),
("p", "The libraries and fonts that Klavolo uses keep their own licences; see the Acknowledgements in the Help menu."),
("p", "By clicking Accept you confirm that you have read this agreement."),
],
"Acknowledgements": [
("h", "Acknowledgements"),
("p", "Klavolo is built on the work of many free-software projects. Our thanks go to their authors."),
("b", "Qt"),
("p", "The application framework: windows, text and networking. The Qt Company and the Qt Project; GNU LGPL version 3."),
("b", "libxkbcommon"),
("p", "Reads the keyboard layouts and the characters of every key. MIT licence."),
("b", "xkeyboard-config"),
("p", "The database of keyboard layouts, models and their names. MIT/X11 licence."),
("b", "libsndfile"),
("p", "Reads your own sound files. Erik de Castro Lopo and contributors; GNU LGPL version 2.1 or later."),
("b", "libpulse"),
("p", "The PulseAudio client library: it plays the sounds through the sound server (PulseAudio, or PipeWire's pulse server) and unmutes the sound output. GNU LGPL version 2.1 or later."),
("b", "libplist"),
("p", "Reads and writes property lists. GNU LGPL version 2.1 or later."),
("b", "GLib"),
("p", "Notes the texts you open in the desktop's list of recent files. The GNOME Project and contributors; GNU LGPL version 2.1 or later."),
("b", "qpdf"),
("p", "Joins the pages of the reports into PDF documents. Jay Berkenbilt and contributors; Apache License 2.0."),
("b", "DejaVu fonts"),
("p", "The fonts of the exercise lines and the keyboard. Bitstream Vera licence and public-domain changes."),
("b", "Garuda"),
("p", "The Thai font, from the Thai Linux Working Group (TLWG) font collection. GNU GPL with the font exception."),
],
"how to": [
("h", "How to Add or Change a Keyboard Layout"),
("p", "Klavolo always trains the keyboard layout that your desktop is using. To practise another layout, add it to your desktop and switch to it; Klavolo follows the switch and rebuilds its keyboard."),
("b", "GNOME"),
("p", "1. Open Settings and choose Keyboard."),
("p", "2. Under Input Sources click +, choose your language and then the layout, and click Add."),
("p", "3. Switch between the layouts with Super+Space or with the input menu at the top right of the screen."),
("b", "KDE Plasma"),
("p", "1. Open System Settings, Input Devices, Keyboard, and the Layouts tab."),
("p", "2. Tick Configure layouts, click Add and choose the layout."),
("p", "3. Switch with the keyboard indicator in the panel or with the shortcut set on the same page (Meta+Alt+K unless you changed it)."),
("b", "Xfce, MATE, Cinnamon and others"),
("p", "Use the keyboard settings of your desktop (often Keyboard, Layout) and add the layout there; most desktops show a layout indicator in the panel."),
("b", "Without a desktop's settings"),
("p", "In a terminal, setxkbmap de sets the German layout for the running X session; setxkbmap -layout us,de -option grp:alt_shift_toggle adds two layouts switched with Alt+Shift. On Debian, sudo dpkg-reconfigure keyboard-configuration sets the layout for the whole system."),
("b", "Keyboard type"),
("p", "Klavolo draws its keyboard in the shape of yours: ANSI (a wide Return key and a long left Shift), ISO (a tall Return key and a short left Shift with one more key beside it) or JIS (the Japanese keyboard). Linux cannot see this shape, so Klavolo asks for it when it starts for the first time, and keeps your answer for the next starts (restoring the default settings does not forget it). It does not ask when the keyboard model of your system names the shape: pc101 and pc104 are ANSI, jp106 is JIS; the model then wins over your answer. To set the model on Debian, run sudo dpkg-reconfigure keyboard-configuration; for the running X session only, setxkbmap -model pc104 (or jp106). If the keys on the screen do not match your keyboard, choose View > Keyboard Type\u2026 and give the other answer: the keyboard takes it at the next start."),
],
}

def esc(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch in "\\{}": out.append("\\" + ch)
        elif ch == "\t": out.append("\\tab ")
        elif o < 128: out.append(ch)
        else: out.append("\\u%d?" % (o if o < 32768 else o - 65536))
    return "".join(out)

for name, parts in docs.items():
    for dark in (False, True):
        ink = "\\red230\\green230\\blue230" if dark else "\\red0\\green0\\blue0"
        head = "\\red120\\green180\\blue255" if dark else "\\red20\\green60\\blue140"
        s = ["{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\n",
             "{\\colortbl;%s;%s;}\n" % (ink, head),
             "{\\info{\\title %s}}\n" % name,
             "\\pard\\f0\\fs24\\cf1 "]
        for kind, text in parts:
            if kind == "h": s.append("{\\b\\fs32\\cf2 %s}\\par\n\\par\n" % esc(text))
            elif kind == "b": s.append("{\\b %s}\\par\n" % esc(text))
            else: s.append("%s\\par\n\\par\n" % esc(text) if parts[-1] != (kind, text) else "%s\\par\n" % esc(text))
        s.append("}\n")
        fn = name + (" dark" if dark else "") + ".rtf"
        open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "documents", fn), "w").write("".join(s))
