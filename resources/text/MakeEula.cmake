# Writes the licence text as the programs expect it: UTF-8 with a byte-order
# mark and CR LF line ends (the licence page shows it in an edit control).
#   cmake -DIN=<EULA.txt> -DOUT=<file> -P MakeEula.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUT}" "${bom}${text}")
