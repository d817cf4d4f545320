# The functions a Windows program or DLL imports, one "dll function" a line,
# from objdump -p's listing of its import tables.
/^\tDLL Name:/ { dll = tolower($3); listing = 0; next }
/^\tvma:/ { listing = 1; next }
listing && NF >= 3 && $2 ~ /^[0-9]+$/ { print dll, $3; next }
{ listing = 0 }
