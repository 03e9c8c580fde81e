SetMode( PLAY )
Wait(0020)
:START___
SetFlag( 0 )
IncFlag2( 1 )
CheckFlg( 1 )
    NO______
    YES_____
}
:NO______
no

:YES_____
GOTO SHORT
:SHORT
RandJump( DICE_%03d , 1 , 2 )
:DICE_001
:DICE_002
Push
a page

SetStackGoLabel( START___ )
Pop
