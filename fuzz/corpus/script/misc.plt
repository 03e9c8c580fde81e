MaskPut 
    1,  0,  0,  0,  0,639,399
    2,  0,  0,  0,  0,639,399
    3,  0,  0,  0,  0,639,399
junk
menu(0,0,0,0)
entry
}
SetFontColor(ff8000)
‚ ‚¢———
SetFont( 24 )

Custumup(4)
LastJuge
SetEndFlag
CheckAllEnd
