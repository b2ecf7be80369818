# A Debian package of the installed files. Library dependencies are read off the binary; the
# encoder and the SVG image plugin are run-time needs the binary does not show.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondrix)
set(CPACK_PACKAGE_CONTACT "The Ondrix developers <ondrix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop front end for the lame MP3 encoder")
set(CPACK_PACKAGE_DESCRIPTION [[
Ondrix converts WAV files to MP3 with the lame encoder. In one window you pick
a WAV file, or every WAV file of its folder, choose the encoder's options and
its priority, and start: the encoder runs on each file in turn and names each
result after its source.

An existing MP3 is never overwritten. When asked to, Ondrix deletes each
source file, but only after its encoding ended well and its MP3 got its name.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "lame, libqt6svg6")
set(CPACK_STRIP_FILES ON)
include(CPack)
