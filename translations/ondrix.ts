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
        <source>(c) 2026
Ondrix developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>any comments or suggestions to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnswerCommandLine</name>
    <message>
        <source>Converts WAV files to MP3 with lame.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converts without a window; ondrix --batch --help lists its options.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchCommand</name>
    <message>
        <source>As &quot;disable psycho-accoustics&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;disable band 21 cutoff&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;allow block types&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;higher quality&quot; (on; --no-higher-quality: off).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;enable vbr&quot; (on; --no-vbr: off).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;swap bytes&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;CRC error protection&quot; (on; --no-crc: off).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;mark as copyrighted&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;mark as copy&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converts WAV and AIFF files to MP3 with lame, without a window, under the same rules as the window: nothing is overwritten, and a source goes with --replace-original only when its MP3, read back, holds all of its sound. Exit status: 0 when every file was converted, 1 when any was kept, 2 for a usage error, 130 or 143 when interrupted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mode: mono, stereo, joint-stereo or mid-side-stereo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;bitrate [kbps] (vbr min. bitrate)&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As &quot;quality (0=highest, 9=lowest)&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resamples to this rate in kHz (off).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletes each source once its MP3 holds all of its sound.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The encoder (the window&apos;s lame location, else lame).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How many encoders run at once (the usable cores).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The encoder&apos;s priority, 0 (idle) to 4 (highest).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0..4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also converts the WAV files of subfolders.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One JSON object per finished file on standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A WAV or AIFF file, a folder (its WAV files) or a pattern such as &apos;dir/*.wav&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: ondrix --batch [OPTION...] INPUT...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no input: name a WAV or AIFF file, a folder or a pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--mode takes mono, stereo, joint-stereo or mid-side-stereo, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 and --%2 exclude each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--priority takes 0 to 4, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchOutput</name>
    <message>
        <source>converted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kept: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 done, %3 running, %4 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>interrupted: %n more not started</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchPlaceLabel</name>
    <message>
        <source>%1, %2 of %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchRow</name>
    <message>
        <source>progress of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchSummary</name>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1; kept: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kept: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped after %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not started: an option is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder is read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder is gone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>encoder could not be started: %1 not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>encoder could not be started: %1 is not a program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>encoder failed or was stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>output is not a whole MP3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3 is shorter than the source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3 is longer than the source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3&apos;s level differs from the source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source could not be read back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3 could not be read back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3 does not hold the source&apos;s sound from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source&apos;s header is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disk full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its header does not match its sound; %1 holds all of it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source changed during encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source is no WAV file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source could not be deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchWindow</name>
    <message>
        <source>batch progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>files being encoded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>encoder output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 done, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncoderWindow</name>
    <message>
        <source>encoding progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>encoder output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time left: unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time left: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choose input file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>general</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>make batch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lame location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choose lame location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lame priority (0=idle, 4=highest):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replace original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permit screensaver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quality settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mono</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stereo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>joint stereo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mid/side stereo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disable psycho-accoustics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disable band 21 cutoff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>allow block types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>higher quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bitrate [kbps] (vbr min. bitrate):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>variable bit rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enable vbr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quality (0=highest, 9=lowest):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>resample [kHz]: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>swap bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC error protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mark as copyrighted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mark as copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MPEG1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>samplerates(kHz): 32 44.1 48</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bitrates(kbs): 32 48 56 64 80 96 112 128 160 192 224 256 320</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MPEG2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>samplerates(kHz): 16 22.05 24</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bitrates(kbs): 8 16 24 32 40 48 56 64 80 96 112 128 144 160</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n/a</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunBatch</name>
    <message>
        <source>Try &apos;ondrix --batch --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file or folder: %1</source>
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
    <name>SingleInstanceGuard</name>
    <message>
        <source>%1 is not a private folder of this user; using %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartInput</name>
    <message>
        <source>Start with FILE as the input, as if chosen with its &quot;...&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ondrix: only one FILE can be opened at a time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ondrix: not a file: %1</source>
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
    <message>
        <source>&amp;About</source>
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
        <source>encode on all cores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAME already running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choose lame location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lame executable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choose input file</source>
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
    <message>
        <source>ondrix: not a file: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 can not be erased</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error during modifing win.ini</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
