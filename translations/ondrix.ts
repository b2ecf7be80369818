<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>AboutForm</name>
    <message>
        <source>about this program...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ondrix
(c) 2026 the Ondrix developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>any comments or suggestions to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenSaverInhibitor</name>
    <message>
        <source>The screen saver is not allowed in Ondrix</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TColorWindow</name>
    <message>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMainWindow</name>
    <message>
        <source>!!! ERROR at vbr quality settings: only numeric values are allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>!!! ERROR at bitrate settings: only numeric values are allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>!!! ERROR at resample settings: only numeric values are allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 can not be erased</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAME already running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lame executable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCM files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>first you have to specify a path to LAME.EXE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You disabled VBR. So enter a valid bitrate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sorry, but you have to specify a valid input pcm file before starting any conversion</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
