# Fails unless the program file PROGRAM is marked large-address-aware, so that
# a 32-bit build may use the address space above 2 GB that a big page takes:
# cmake -DPROGRAM=Quillo.exe -P CheckLargeAddressAware.cmake.
file(READ "${PROGRAM}" dosHeader OFFSET 60 LIMIT 4 HEX)
# e_lfanew, little-endian: where "PE\0\0" and the file header begin.
string(SUBSTRING "${dosHeader}" 0 2 b0)
string(SUBSTRING "${dosHeader}" 2 2 b1)
string(SUBSTRING "${dosHeader}" 4 2 b2)
math(EXPR peOffset "0x${b2}${b1}${b0}")
# The file header's Characteristics: 4 bytes of signature and 18 into it.
math(EXPR characteristicsOffset "${peOffset} + 22")
file(READ "${PROGRAM}" characteristics OFFSET ${characteristicsOffset} LIMIT 1 HEX)
math(EXPR largeAddressAware "0x${characteristics} & 0x20")
if(NOT largeAddressAware)
    message(FATAL_ERROR "${PROGRAM} is not large-address-aware")
endif()
