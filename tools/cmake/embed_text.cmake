# Writes a text file as a C++ header holding its bytes, so the program
# carries a document of the tree (the command reference) without reading it
# from disk:  cmake -DIN=FILE -DOUT=HEADER -DNAME=kName -P embed_text.cmake
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp" "#pragma once\n// Generated from ${IN}; do not edit.\ninline constexpr unsigned char ${NAME}[] = {\n${bytes}0x00};\n")
file(RENAME "${OUT}.tmp" "${OUT}")
