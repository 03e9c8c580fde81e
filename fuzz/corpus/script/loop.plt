LoopTilClick
IncFlag2( 0 )
CheckFlg2( 5 )
    AGAIN___
    OUT_____
}
:AGAIN___
}
:OUT_____
LoadPilot( other.plt , START___ )
