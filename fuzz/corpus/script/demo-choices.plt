// choices.plt: the demo's choices. A picture menu on the signboards of a
// crossroads, then a list menu in the message window of a tea house, whose
// answers change as an entry is taken again (the counter labels).
:CHOICES_
Custumup(0)
SetMode( PLAY )
Wait(0050)
DrawSw( 1 )
LoadPutBMP( CROSS , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( choices )
MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )
道が二つに分かれている。
どちらへ進もうか。立て札を選んでください。

WaitClick
// An old engine's pointer change: accepted and does nothing here; the menu
// brings its own pointer (the arrow) and the list menu its marker.
ChangeMouse
// The picture menu: each entry is a box on the picture, its text centred
// in it; the label stands in columns 24 to 31, the text from column 33.
menu(00FFFF,000000,FFFFFF,000000)
     120,150 - 279,181  FOREST__ 左の森へ
     360,150 - 519,181  HILL____ 右の丘へ
}
:FOREST__
森の小道を抜けると、
一軒の茶屋があった。

WaitClick
GOTO TEAHOUSE
:HILL____
丘を越えると、
ふもとに一軒の茶屋があった。

WaitClick
:TEAHOUSE
LoadPutBMP( TEAHOUSE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
店の主人が顔を上げた。
「いらっしゃい。何になさいます」

WaitClick
// The list menu: the label's last two characters become the entry's
// number and how often it was taken before, so the first entry answers
// ASK___10, ASK___11 and ASK___12 in turn.
:TEAMENU_
MeshMenu(120,372,00FFFF,000000,FFFFFF,000000,0)
    ASK___00 屋敷への道を尋ねる
    TEA___00 お茶を頼む
    LEAVE_00 店を出る
}
:ASK___10
「屋敷なら、この先の峠を越えてすぐですよ」

WaitClick
GOTO TEAMENU_
:ASK___11
「さっきも申しましたが、峠を越えるんです」

WaitClick
GOTO TEAMENU_
:ASK___12
「三度もお尋ねとは、よほどご心配ですな。
さあ、日が暮れる前にお行きなさい」

WaitClick
// The keeper gives the second flag, unless the tea brought it already.
CheckFlg( 01 )
    CHARM___
    LEAVE_30
}
:CHARM___
「お守りに、これをお持ちなさい」
主人は紙の旗を一本くれた。

WaitClick
SetFlag( 1 )
IncFlag2( 0 )
GOTO LEAVE_30
:TEA___20
熱いお茶が出てきた。体が温まる。
茶碗の下に、紙の旗が一本はさんであった。
「峠を越えるなら、お持ちなさい」

WaitClick
// flags[1]: the tea house's flag, one more in flags2[0].
SetFlag( 1 )
IncFlag2( 0 )
GOTO TEAMENU_
// A third cup has no label of its own: the second answer keeps answering.
:TEA___21
「もう一杯ですか。お好きですな」

WaitClick
GOTO TEAMENU_
:LEAVE_30
礼を言って茶屋を出た。
峠の向こうに、古い屋敷が見えてきた。

WaitClick
LoadPilot( trap.plt , CHOSEN__ )
